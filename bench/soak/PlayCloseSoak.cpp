// Memory of the whole program across play-and-close cycles of each player against the demo server:
// the resident size after each cycle, its growth per cycle once the first few cycles have filled the
// caches that are meant to stay (goal: none; at most 0.5 MB), and the last cycle's resident size
// against the first's (goal: within 20 MB). The anchor is the same process with its freed heap
// handed back at the end: what the program still holds above it is freed heap it kept. Needs an X
// server and the sample media:
//
//   scripts/make-sample-media build/demo-media
//   scripts/xvfb-run-test build/bench/soak/qk_soak_bench [wmp|flash] [cycles...]
//
// Without a player both are measured, each in a process of its own so that neither inherits the
// other's caches; the default cycles are 20 and 100.

#include "app/AppContext.h"
#include "app/DeploymentSettings.h"
#include "demo/DemoDeployment.h"
#include "demo/DemoSeed.h"
#include "demo/DemoServer.h"
#include "net/HttpTransport.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "platform/Error.h"
#include "platform/HeapArenas.h"
#include "platform/SteadyClock.h"
#include "ui/Forms.h"
#include "ui/SystemServices.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerStarts.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

struct NoServer final : qk::net::HttpTransport {
    QString getText(const QString&) override
    {
        throw qk::Error(QStringLiteral("no page requests in this measurement"));
    }
};

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0.0;
}

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int threadCount()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

int main(int argc, char** argv)
{
    qk::platform::useOneHeapArena(); // as the program does
    QApplication app(argc, argv);
    std::vector<int> plan;
    QString player;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"wmp" || arg == u"flash")
            player = arg;
        else
            plan.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (plan.empty())
        plan = {20, 100};
    if (player.isEmpty()) {
        int failed = 0;
        for (const QString& which : {QStringLiteral("wmp"), QStringLiteral("flash")}) {
            QStringList arguments{which};
            for (const int n : plan)
                arguments << QString::number(n);
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(), arguments);
            run.waitForFinished(-1);
            failed += run.exitCode() != 0 ? 1 : 0;
        }
        return failed;
    }
    const bool mediaPlayer = player == u"wmp";
    const int cycles = *std::max_element(plan.begin(), plan.end());

    const QString source = QStringLiteral(QK_SOURCE_DIR);
    const QString sample = source + QStringLiteral("/demo/deployment.sample.ini");
    qk::platform::SteadyClock serverClock;
    qk::demo::DemoServerOptions options;
    options.mediaDir = QStringLiteral(QK_BINARY_DIR "/demo-media");
    qk::demo::DemoServer server(qk::demo::loadSeed(source + QStringLiteral("/demo/seed.json")),
                                qk::demo::loadDeployment(sample), options, serverClock);
    server.start(0, 0);

    NoServer http;
    qk::platform::SystemServices system(http);
    qk::AppState state;
    state.stuSN = QStringLiteral("123456");
    state.custCode = QStringLiteral("L059");
    const qk::Deployment deployment = qk::loadDeployment(sample);
    qk::AppContext context{state, deployment, system.services()};
    qk::ui::SystemPlayerFactory players({}, QStringLiteral(QK_BINARY_DIR));
    qk::ui::Forms forms;
    forms.configure({&context, &players, nullptr, {}});

    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.mediaPort());
    const QString file = QStringLiteral("10101.mp4");
    std::vector<double> resident;
    // Resident size as the program leaves it; handing free heap back here would hide what the
    // program keeps, so that is done once, at the end.
    std::printf("\n%s\ncycle  resident MB  widgets  threads\n", mediaPlayer ? "Media Player" : "second player");
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const QString token = qk::net::PlaybackToken(deployment.playbackToken1, state.stuSN, deployment.playbackToken2,
                                                     file, QString::number(cycle));
        const QString address = qk::net::pages::videoAddress(host, state.custCode, QStringLiteral("V101"), file, token);
        if (cycle == 1)
            std::printf("playing %s\n", qPrintable(address));
        if (mediaPlayer)
            qk::ui::StartMediaPlayerPlayback(forms, address);
        else
            qk::ui::StartFlashPlayback(forms, address);
        runEventsFor(1500);
        if (qk::ui::FrmWMPPlayer* shown = forms.wmpPlayer())
            shown->close();
        if (qk::ui::FrmFlashPlayer* shown = forms.flashPlayer())
            shown->close();
        runEventsFor(300);
        resident.push_back(residentMegabytes());
        std::printf("%5d  %11.1f  %7lld  %7d\n", cycle, resident.back(),
                    static_cast<long long>(QApplication::allWidgets().size()), threadCount());
        std::fflush(stdout);
    }
    const double held = resident.back();
    malloc_trim(0);
    const double trimmedAtEnd = residentMegabytes();
    forms.unloadAll();
    server.stop();

    // The first cycles load the players' libraries and fill caches that stay: growth is counted after them.
    constexpr int settling = 5;
    std::printf("\nGrowth per play-and-close cycle after the first %d (goal: 0, noise about 0.1 MB)\n", settling);
    for (int n : plan) {
        if (n <= settling)
            continue;
        const double perCycle = (resident[n - 1] - resident[settling - 1]) / (n - settling);
        std::printf("  %3d cycles: %+.3f MB per cycle (resident %.1f MB after cycle 1, %.1f MB after cycle %d)\n", n,
                    perCycle, resident[0], resident[n - 1], n);
    }
    std::printf("Cycle %d against cycle 1: %+.1f MB (goal <= 20)\n", cycles, held - resident[0]);
    std::printf("Freed heap held after cycle %d: %.1f MB (resident %.1f MB / %.1f MB after malloc_trim = %.3f)\n",
                cycles, held - trimmedAtEnd, held, trimmedAtEnd, held / trimmedAtEnd);
    return 0;
}
