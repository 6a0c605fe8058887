// Seek latency: a Right-arrow press in a player window (10 s forward) to the first picture shown at
// the new place, for both players on a local HTTP clip, against the mpv command-line player seeking
// the same clip 10 s forward through its IPC socket, full screen like ours. Prints medians and ratios.
//
//   scripts/xvfb-run-test build/bench/playback/seek_bench [rounds]
#include "ClipServer.h"
#include "app/AppContext.h"
#include "net/HttpTransport.h"
#include "platform/Error.h"
#include "platform/HeapArenas.h"
#include "ui/Forms.h"
#include "ui/SystemServices.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/api/Playback.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QOpenGLWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int patience = 30000;
constexpr qint64 stepMs = 10000;

struct NoServer final : qk::net::HttpTransport {
    QString getText(const QString&) override { throw qk::Error(QStringLiteral("no server in this measurement")); }
};

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One seek in a player window: the key press, then the first picture at or past the new place.
double seekOnce(qk::ui::PlayerWindow& window, qk::ui::Playback& playback)
{
    const qint64 target = playback.positionMs() + stepMs - 500;
    QElapsedTimer clock;
    double shownMs = -1;
    QMetaObject::Connection watch;
    if (auto* sink = window.findChild<QVideoSink*>()) {
        watch = QObject::connect(sink, &QVideoSink::videoFrameChanged, &window, [&](const QVideoFrame& frame) {
            if (shownMs < 0 && frame.isValid() && frame.startTime() / 1000 >= target)
                shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        });
    } else if (auto* gl = window.findChild<QOpenGLWidget*>()) {
        // mpv reports the new place once its first frame there is decoded; the next swap shows it.
        watch = QObject::connect(gl, &QOpenGLWidget::frameSwapped, &window, [&] {
            if (shownMs < 0 && playback.positionMs() >= target)
                shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        });
    }
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    if (!QTest::qWaitFor([&] { return shownMs >= 0; }, patience))
        shownMs = -1;
    QObject::disconnect(watch);
    return shownMs;
}

std::vector<double> measureOurs(qk::ui::Forms& forms, bool mediaPlayer, const QString& url, int rounds)
{
    std::vector<double> samples;
    if (mediaPlayer)
        qk::ui::StartMediaPlayerPlayback(forms, url);
    else
        qk::ui::StartFlashPlayback(forms, url);
    qk::ui::PlayerWindow* window = mediaPlayer ? static_cast<qk::ui::PlayerWindow*>(forms.wmpPlayer())
                                               : static_cast<qk::ui::PlayerWindow*>(forms.flashPlayer());
    if (window == nullptr || window->playback() == nullptr)
        return samples;
    qk::ui::Playback& playback = *window->playback();
    if (!QTest::qWaitFor([&] { return playback.durationMs() > 0 && playback.positionMs() > 1000; }, patience))
        return samples;
    for (int i = 0; i < rounds; ++i) {
        QTest::qWait(1000); // playing steadily again
        const double ms = seekOnce(*window, playback);
        if (ms >= 0)
            samples.push_back(ms);
    }
    window->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return samples;
}

// The mpv command-line player, told to seek through its IPC socket; "first video frame after
// restart shown" in its log is the first picture at the new place. It renders through GL on the
// software renderer as our second player does (left to itself under Xvfb it refuses that renderer and
// falls back to SDL output); `videoOutput` receives the renderer its log names.
std::vector<double> measureMpv(const QString& url, int rounds, QString& videoOutput)
{
    std::vector<double> samples;
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("mpv.sock"));
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::MergedChannels);
    mpv.start(QStringLiteral("mpv"),
              {QStringLiteral("--no-config"), QStringLiteral("--vo=gpu"), QStringLiteral("--gpu-sw=yes"),
               QStringLiteral("--fs"), QStringLiteral("--msg-level=all=no,cplayer=debug"),
               QStringLiteral("--input-ipc-server=") + socketPath, QStringLiteral("--keep-open=yes"), url});
    QByteArray log;
    const auto frames = [&] {
        log += mpv.readAll();
        return log.count("first video frame after restart shown");
    };
    if (!QTest::qWaitFor([&] { return frames() >= 1; }, patience))
        return samples;
    QLocalSocket ipc;
    ipc.connectToServer(socketPath);
    if (!ipc.waitForConnected(5000))
        return samples;
    for (int i = 0; i < rounds; ++i) {
        QTest::qWait(1000);
        const qsizetype before = frames();
        QElapsedTimer clock;
        clock.start();
        ipc.write("{\"command\": [\"seek\", 10, \"relative\"]}\n");
        ipc.flush();
        if (QTest::qWaitFor([&] { return frames() > before; }, patience))
            samples.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    ipc.write("{\"command\": [\"quit\"]}\n");
    ipc.flush();
    mpv.waitForFinished(5000);
    log += mpv.readAll();
    // "VO: [gpu] 1920x1080 yuv420p"
    const qsizetype at = log.indexOf("VO: [");
    const qsizetype end = at < 0 ? -1 : log.indexOf(']', at);
    videoOutput = end < 0 ? QStringLiteral("(not named)") : QString::fromUtf8(log.mid(at + 5, end - at - 5));
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    qk::platform::useOneHeapArena(); // the players run as in the program
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    QApplication app(argc, argv);
    qk::test::ClipServer server;
    if (!server.ready()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.problem()));
        return 1;
    }
    NoServer http;
    qk::platform::SystemServices system(http);
    qk::AppState state;
    state.stuSN = QStringLiteral("123456");
    state.custCode = QStringLiteral("L059");
    qk::Deployment deployment;
    qk::AppContext context{state, deployment, system.services()};
    qk::ui::SystemPlayerFactory players{{}, QStringLiteral(QK_PLAYERS_MODULE_DIR)};
    qk::ui::Forms forms;
    forms.configure({&context, &players, nullptr, {}});

    struct Row {
        const char* name;
        std::vector<double> samples;
    };
    QString anchorOutput;
    Row rows[] = {
        {"mpv command line (IPC seek)", measureMpv(server.clipUrl(), rounds, anchorOutput)},
        {"Media Player (Qt Multimedia)", measureOurs(forms, true, server.clipUrl(), rounds)},
        {"second player (libmpv)", measureOurs(forms, false, server.clipUrl(), rounds)},
    };
    forms.unloadAll();
    const double anchor = median(rows[0].samples);
    std::printf("%d seeks of 10 s forward each, median from the request to the first picture at the new place\n",
                rounds);
    std::printf("anchor: mpv --vo=gpu --gpu-sw=yes; renderer in its log: %s\n", qPrintable(anchorOutput));
    std::printf("%-30s %8s %10s %8s\n", "player", "seeks", "seek ms", "x mpv");
    for (const Row& row : rows)
        std::printf("%-30s %8zu %10.1f %8.2f\n", row.name, row.samples.size(), median(row.samples),
                    median(row.samples) / anchor);
    std::printf("goal: at most 1.20 x the mpv command line\n");
    return 0;
}
