#include "platform/WaitOffThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <exception>
#include <memory>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qk {

namespace {

// Set aside while a wait runs; posted again after it, in arrival order.
class HoldBack final : public QObject {
public:
    explicit HoldBack(const QObject* waiter)
        : m_waiter(waiter)
    {
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == m_waiter)
            return false;
        switch (event->type()) {
        case QEvent::Timer:
            holdTimer(receiver, static_cast<QTimerEvent*>(event)->timerId());
            return true;
        case QEvent::Close:
        case QEvent::Quit:
            break;
        default:
            if (event->type() < QEvent::User)
                return false;
        }
        // Only an event that copies itself whole can be kept; any other is delivered now.
        std::unique_ptr<QEvent> copy(event->clone());
        if (!copy || typeid(*copy) != typeid(*event))
            return false;
        m_held.push_back({receiver, std::move(copy), {}});
        event->ignore();
        return true;
    }

    void holdCall(QObject* context, std::function<void()> call)
    {
        m_held.push_back({context, nullptr, std::move(call)});
    }

    void postHeld()
    {
        for (auto& [receiver, event, call] : m_held) {
            if (!receiver)
                continue;
            if (event) {
                QCoreApplication::postEvent(receiver, event.release());
                continue;
            }
            // Posted as a queued call, which a wait begun before its delivery lets through: it is
            // then held back by that wait in turn.
            QObject* context = receiver;
            QMetaObject::invokeMethod(
                context, [context, call = std::move(call)] { RunAfterWait(context, call); }, Qt::QueuedConnection);
        }
        m_held.clear();
    }

private:
    // Where the event dispatcher holds timers back itself, none arrive here. Elsewhere a timer that
    // fell due during the wait fires once after it, however often it fell due.
    void holdTimer(QObject* receiver, int timerId)
    {
        for (const auto& held : m_held) {
            if (held.receiver == receiver && held.event && held.event->type() == QEvent::Timer &&
                static_cast<QTimerEvent*>(held.event.get())->timerId() == timerId)
                return;
        }
        m_held.push_back({receiver, std::make_unique<QTimerEvent>(timerId), {}});
    }

    // An event, or else a call handed over by RunAfterWait.
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        std::function<void()> call;
    };
    const QObject* m_waiter;
    std::vector<Held> m_held;
};

HoldBack* g_holdBack = nullptr;

} // namespace

bool WaitInProgress()
{
    return g_holdBack != nullptr;
}

void RunAfterWait(QObject* context, std::function<void()> call)
{
    if (g_holdBack)
        g_holdBack->holdCall(context, std::move(call));
    else if (context)
        call();
}

void RunOffThread(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread() || g_holdBack) {
        work();
        return;
    }

    QEventLoop loop;
    HoldBack holdBack(&loop);
    application->installEventFilter(&holdBack);
    g_holdBack = &holdBack;

    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Delivered to the loop itself, which the hold-back lets through; if the loop has not started
        // yet, it quits on its first turn.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    worker.join();

    g_holdBack = nullptr;
    application->removeEventFilter(&holdBack);
    holdBack.postHeld();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace qk
