// Time from a player start to its first picture, and the peak memory of the whole program while a
// disk plays, for both players, against the mpv command-line player on the same address in the same
// run. Linux only (wait4 for the children's peak memory). Prints medians and ratios.
//
//   scripts/xvfb-run-test build/bench/playback/playback_bench [rounds]
#include "ClipServer.h"
#include "app/AppContext.h"
#include "net/HttpTransport.h"
#include "platform/Error.h"
#include "platform/HeapArenas.h"
#include "ui/Forms.h"
#include "ui/SystemServices.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/api/Player.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each child gets this process's environment unchanged through posix_spawnp, so mpv and the player
// children run with the same variables as the benchmark itself.
extern char** environ;

namespace {

// Length of every measured run: a child quits this many seconds after its start call, and the mpv
// anchor gets the same value through --length, so the cpu figures cover comparable playback.
constexpr int playSeconds = 5;
// A child prints this marker followed by milliseconds; the trailing space keeps the number apart,
// and measure() reads it with atof when the row says the marker carries a time.
const char* const firstFrameMarker = "QK_FIRST_FRAME_MS ";

// Any text request throws, so a measured run fetches nothing but the clip from the clip server.
struct NoServer final : qk::net::HttpTransport {
    QString getText(const QString&) override { throw qk::Error(QStringLiteral("no server in this measurement")); }
};

// Reports the first picture of each player it makes.
class TimingFactory final : public qk::ui::PlayerFactory {
public:
    // Keeps a reference to the clock that runChild starts just before the player start call; that
    // clock must outlive this factory.
    explicit TimingFactory(QElapsedTimer& clock)
        : m_clock(clock)
    {
    }
    // Probes go straight to the system factory; only player creation is wrapped.
    void probeMediaPlayer() override { m_inner.probeMediaPlayer(); }
    void probeFlash() override { m_inner.probeFlash(); }
    std::unique_ptr<qk::ui::Player> createMediaPlayer(QWidget* parent) override
    {
        return reporting(m_inner.createMediaPlayer(parent));
    }
    std::unique_ptr<qk::ui::Player> createFlash(QWidget* parent) override
    {
        return reporting(m_inner.createFlash(parent));
    }

private:
    // The player is the connection's context object, so the connection goes away with the player.
    std::unique_ptr<qk::ui::Player> reporting(std::unique_ptr<qk::ui::Player> player)
    {
        QObject::connect(player.get(), &qk::ui::Player::firstFrame, player.get(), [this] { report(); });
        return player;
    }
    void report()
    {
        // Only the process's first picture is printed, whichever player shows it; before the clock
        // starts nothing is printed.
        if (m_reported || !m_clock.isValid())
            return;
        m_reported = true;
        // For example, 1234567 ns elapsed prints "QK_FIRST_FRAME_MS 1.235". The flush matters
        // because stdout is a pipe: without it the line could sit in the buffer and the parent's
        // spawn-to-frame time would be late.
        std::printf("%s%.3f\n", firstFrameMarker, static_cast<double>(m_clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
    }
    qk::ui::SystemPlayerFactory m_inner{{}, QStringLiteral(QK_PLAYERS_MODULE_DIR)};
    QElapsedTimer& m_clock;
    bool m_reported = false;
};

// Runs in a child process that main spawned with "--child backend url"; backend "qt" starts the
// Media Player, anything else the second player.
int runChild(int argc, char** argv, const QString& backend, const QString& url)
{
    QApplication app(argc, argv);
    NoServer http;
    qk::platform::SystemServices system(http);
    qk::AppState state;
    state.stuSN = QStringLiteral("123456");
    state.custCode = QStringLiteral("L059");
    qk::Deployment deployment;
    qk::AppContext context{state, deployment, system.services()};
    QElapsedTimer clock;
    TimingFactory players(clock);
    qk::ui::Forms forms;
    forms.configure({&context, &players, nullptr, {}});
    // A zero-delay timer defers the start until the event loop runs, and the quit timer is armed
    // from the start call, not from process start.
    QTimer::singleShot(0, &app, [&] {
        clock.start();
        if (backend == u"qt")
            qk::ui::StartMediaPlayerPlayback(forms, url);
        else
            qk::ui::StartFlashPlayback(forms, url);
        QTimer::singleShot(playSeconds * 1000, &app, &QApplication::quit);
    });
    const int rc = app.exec();
    // Players are unloaded after the loop ends, while the QApplication still exists.
    forms.unloadAll();
    return rc;
}

struct Sample {
    double firstFrameMs = -1; // from the start call (ours) or from the process start (mpv)
    // Parent-side wall time from the spawn call to the read that first contained the marker.
    double spawnToFrameMs = -1;
    // ru_maxrss of the child, which Linux reports in kilobytes.
    long peakKb = 0;
    double cpuSeconds = 0;   // user and system time of the whole process
    std::string videoOutput; // the renderer mpv's own log names ("VO: [gpu] ..."), when it says
};

// mpv names its video output once the first frame's format is known: "VO: [gpu] 1920x1080 yuv420p".
std::string videoOutputIn(const std::string& log)
{
    // For "VO: [gpu] 1920x1080 yuv420p", at + 5 skips "VO: [" and the result is "gpu"; an empty
    // string comes back when either bracket is absent.
    const size_t at = log.find("VO: [");
    if (at == std::string::npos)
        return {};
    const size_t end = log.find(']', at);
    return end == std::string::npos ? std::string() : log.substr(at + 5, end - at - 5);
}

// Spawns a program, waits for the first-frame line on its output, then for its end.
Sample measure(const std::vector<std::string>& args, const std::string& marker, bool markerCarriesTime)
{
    // The child's stdout and stderr both go to the write end, so mpv's log and the marker arrive
    // on one stream.
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    Sample sample;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawnp searches PATH, which is how the bare "mpv" resolves. A failed spawn returns a
    // default Sample whose firstFrameMs of -1 main reports as no first frame.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its copy of the write end, or read() would never see end of file and
    // the loop below would not finish.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    std::string buffer;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(out[0], chunk, sizeof chunk)) > 0) {
        buffer.append(chunk, static_cast<size_t>(n));
        if (sample.videoOutput.empty())
            sample.videoOutput = videoOutputIn(buffer);
        // The whole buffer is searched after each chunk, so a marker split across two reads is
        // still found.
        const size_t at = buffer.find(marker);
        if (sample.spawnToFrameMs < 0 && at != std::string::npos) {
            sample.spawnToFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // With a carried time the child's own measurement from its start call is used;
            // otherwise, as for mpv, the spawn-to-frame time stands in.
            sample.firstFrameMs =
                markerCarriesTime ? std::atof(buffer.c_str() + at + marker.size()) : sample.spawnToFrameMs;
        }
        // Past 1 MiB only the last 256 bytes are kept, enough to hold a partly read marker.
        if (buffer.size() > (1 << 20))
            buffer.erase(0, buffer.size() - 256);
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps this child and fills the usage for it alone.
    wait4(pid, &status, 0, &usage);
    sample.peakKb = usage.ru_maxrss;
    // Seconds and microseconds are summed separately: 1 s + 600000 µs user and 0 s + 500000 µs
    // system give 2.1 s.
    sample.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return sample;
}

// Takes the upper middle for an even count: {1, 2, 3, 4} gives 3. An empty list gives -1.
double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qk::platform::useOneHeapArena(); // the players run as in the program
    // Child mode: the parent re-runs this same executable with "--child backend url".
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    // Rounds default to 3, and a zero or unreadable argument still gives 1.
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 3;
    QCoreApplication app(argc, argv);
    qk::test::ClipServer server;
    if (!server.ready()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.problem()));
        return 1;
    }
    const std::string url = server.clipUrl().toStdString();
    const std::string self = QCoreApplication::applicationFilePath().toStdString();

    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string marker;
        bool markerCarriesTime;
        std::vector<double> frame = {}, spawn = {}, peak = {}, cpu = {};
    };
    // The anchor renders as our second player does, through GL on the software renderer: left to
    // itself under Xvfb mpv refuses that renderer and falls back to SDL output, and a first frame
    // through SDL is no measure of one through GL.
    Row rows[] = {
        {"mpv command line",
         {"mpv", "--no-config", "--vo=gpu", "--gpu-sw=yes", "--fs", "--msg-level=all=no,cplayer=debug",
          "--length=" + std::to_string(playSeconds), url},
         "first video frame after restart shown",
         false},
        {"Media Player (Qt Multimedia)", {self, "--child", "qt", url}, firstFrameMarker, true},
        {"second player (libmpv)", {self, "--child", "mpv", url}, firstFrameMarker, true},
    };
    std::string anchorOutput;
    // Rows alternate inside each round, so slow drift in the machine falls on every player alike.
    for (int round = 0; round < rounds; ++round) {
        for (Row& row : rows) {
            const Sample s = measure(row.args, row.marker, row.markerCarriesTime);
            // A failed sample is skipped and the other rows go on; a row with no samples reports a
            // median of -1.
            if (s.firstFrameMs < 0) {
                std::fprintf(stderr, "%s: no first frame seen in round %d\n", row.name, round + 1);
                continue;
            }
            row.frame.push_back(s.firstFrameMs);
            row.spawn.push_back(s.spawnToFrameMs);
            row.peak.push_back(static_cast<double>(s.peakKb));
            row.cpu.push_back(s.cpuSeconds);
            // Only the anchor's renderer name is kept, from the last round whose log named one.
            if (&row == &rows[0] && !s.videoOutput.empty())
                anchorOutput = s.videoOutput;
        }
    }

    // The anchor row's medians divide every row, so its own ratios print as 1.00.
    const double anchorFrame = median(rows[0].frame), anchorPeak = median(rows[0].peak),
                 anchorCpu = median(rows[0].cpu);
    std::printf("%d rounds, median; first frame: ours from the start call, mpv from its process start\n", rounds);
    std::printf("anchor: mpv --vo=gpu --gpu-sw=yes; renderer in its log: %s\n",
                anchorOutput.empty() ? "(not named)" : anchorOutput.c_str());
    std::printf("%-30s %12s %14s %12s %10s %10s %10s %8s\n", "player", "frame ms", "spawn->frame", "peak MB", "cpu s",
                "frame x", "peak x", "cpu x");
    for (const Row& row : rows) {
        const double frame = median(row.frame), peak = median(row.peak), cpu = median(row.cpu);
        // Peak kilobytes over 1024 give megabytes: 204800 KB prints as 200.0.
        std::printf("%-30s %12.1f %14.1f %12.1f %10.2f %10.2f %10.2f %8.2f\n", row.name, frame, median(row.spawn),
                    peak / 1024.0, cpu, frame / anchorFrame, peak / anchorPeak, cpu / anchorCpu);
    }
    std::printf("cpu: the whole process over %d s of playback\n", playSeconds);
    std::printf("goals: first frame at most 1.20 x, peak memory at most 1.30 x the mpv command line\n");
    return 0;
}
