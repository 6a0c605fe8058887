// qk-demo-server: the school's server and the media server on 127.0.0.1, from a seed file.
#include "demo/DemoDeployment.h"
#include "demo/DemoServer.h"
#include "platform/Error.h"
#include "platform/SteadyClock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

quint16 portOption(const QCommandLineParser& args, const QString& name)
{
    bool ok = false;
    // toUInt fails on empty or non-numeric text. Values above 65535 are refused here rather than
    // cut down by the cast below; for example, 70000 throws.
    const uint port = args.value(name).toUInt(&ok);
    if (!ok || port > 65535)
        throw qk::Error(QStringLiteral("--%1 takes a port number from 0 to 65535").arg(name));
    return static_cast<quint16>(port);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Demo school and media servers for QuenlorKelvane"));
    args.addHelpOption();
    // school-port, media-port and charset have defaults. seed, deployment and media-dir have none
    // and are checked below.
    args.addOptions({
        {QStringLiteral("seed"), QStringLiteral("Sample data (JSON)."), QStringLiteral("FILE")},
        {QStringLiteral("deployment"), QStringLiteral("Deployment INI with the shared secrets."),
         QStringLiteral("FILE")},
        {QStringLiteral("media-dir"), QStringLiteral("Video files as CUSTOMER/[FOLDER/]FILE."), QStringLiteral("DIR")},
        {QStringLiteral("school-port"), QStringLiteral("School server port, 0 for a free one."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("media-port"), QStringLiteral("Media server port, 0 for a free one."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("log"), QStringLiteral("Request log, one line per request."), QStringLiteral("FILE")},
        {QStringLiteral("feedback"), QStringLiteral("Survey answers, one JSON object a line."), QStringLiteral("FILE")},
        {QStringLiteral("charset"), QStringLiteral("Charset of the replies: utf-8 or big5."), QStringLiteral("NAME"),
         QStringLiteral("utf-8")},
        {QStringLiteral("write-deployment"),
         QStringLiteral("Write a copy of the deployment pointing at the bound ports."), QStringLiteral("FILE")},
    });
    // process handles --help and parse errors itself and exits before anything below runs.
    args.process(app);

    // Block the stop signals before any server thread exists, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // A missing option throws the same error type as other failures, so it ends in the stderr
        // message and exit code 1.
        for (const char* required : {"seed", "deployment", "media-dir"})
            if (!args.isSet(QLatin1StringView(required)))
                throw qk::Error(QStringLiteral("--%1 is required (see --help)").arg(QLatin1StringView(required)));
        qk::demo::DemoServerOptions options;
        options.mediaDir = args.value(QStringLiteral("media-dir"));
        options.logFile = args.value(QStringLiteral("log"));
        options.feedbackFile = args.value(QStringLiteral("feedback"));
        // Lower-cased so "UTF-8" and "Big5" are accepted too; the name is not checked here.
        options.charset = args.value(QStringLiteral("charset")).toLower().toLatin1();

        // The clock is declared before the server, so it is destroyed after it.
        const qk::platform::SteadyClock clock;
        qk::demo::DemoServer server(qk::demo::loadSeed(args.value(QStringLiteral("seed"))),
                                    qk::demo::loadDeployment(args.value(QStringLiteral("deployment"))), options, clock);
        // Ports are parsed only after the seed and deployment have loaded. A port of 0 lets the
        // server pick, and the bound ports are read back afterwards.
        server.start(portOption(args, QStringLiteral("school-port")), portOption(args, QStringLiteral("media-port")));
        // Written after start so the copy carries the ports actually bound, not the requested
        // ones.
        if (args.isSet(QStringLiteral("write-deployment")))
            qk::demo::writeDeploymentFor(args.value(QStringLiteral("deployment")),
                                         args.value(QStringLiteral("write-deployment")), server.schoolPort(),
                                         server.mediaPort());
        // Scripts read this line for the ports.
        std::printf("qk-demo-server listening school=127.0.0.1:%u media=127.0.0.1:%u\n", unsigned(server.schoolPort()),
                    unsigned(server.mediaPort()));
        // Flushed so a script reading through a pipe sees the line at once instead of when the
        // buffer fills.
        std::fflush(stdout);

        int signal = 0;
        // The main thread waits here until SIGINT or SIGTERM arrives; which one arrived is not
        // used.
        sigwait(&stopSignals, &signal);
        // The servers are stopped before the return destroys server and app.
        server.stop();
        return 0;
    } catch (const qk::Error& e) {
        std::fprintf(stderr, "qk-demo-server: %s\n", e.what());
        return 1;
    }
}
