#include "platform/ui/TerminationRequests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#endif

namespace qk::platform {

namespace {

std::function<void()>& closeCall()
{
    static std::function<void()> call;
    return call;
}

void runClose()
{
    if (closeCall())
        closeCall()();
}

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1};

// All a signal handler may do: write one byte that the application's thread reads.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void installSignals()
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // A reader of its own rather than a socket notifier: a server wait sets socket notifiers aside,
    // and the close must be taken at once, so that the window can say that the program ends. The
    // close reaches the application's thread as a queued call, which a wait delivers. The reader
    // lives as long as the process.
    std::thread([] {
        char bytes[16];
        for (;;) {
            const ssize_t read = ::read(signalPipe[1], bytes, sizeof bytes);
            if (read == 0 || (read < 0 && errno != EINTR))
                return;
            if (QCoreApplication* application = QCoreApplication::instance(); read > 0 && application != nullptr)
                QMetaObject::invokeMethod(application, &runClose, Qt::QueuedConnection);
        }
    }).detach();
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#endif

} // namespace

void OnTerminationRequest(std::function<void()> close)
{
    const bool first = !closeCall();
    closeCall() = std::move(close);
    if (!first)
        return;
#ifdef Q_OS_UNIX
    installSignals();
#endif
#ifndef QT_NO_SESSIONMANAGER
    // The session ends: the program closes itself instead of being ended with the session.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) { runClose(); });
#endif
}

} // namespace qk::platform
