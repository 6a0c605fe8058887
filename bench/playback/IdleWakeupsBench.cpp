// Wake-ups of the user-interface thread while the student does nothing, counted over a minute of
// each idle screen against a bare Qt window measured at the same time: the login screen, the lesson
// grid, and each player paused. Counted, not timed: every timer event delivered (by its receiver) and
// every time the event dispatcher woke up. Allowed beyond the bare window: the main window's one
// tick a minute that counts towards the keep-alive, and in a player the watermark's move every 3 s.
// Each screen's line gives its wake-ups as a ratio to the bare window's and the ratio its allowance
// permits, and its timer events beyond the bare window's against the allowance.
//
//   scripts/xvfb-run-test build/bench/playback/idle_wakeups_bench [seconds=60]
//
// Each screen runs in a process of its own, all at once, so that one minute measures them all.
#include "ClipServer.h"
#include "app/AppContext.h"
#include "app/Editions.h"
#include "net/HttpTransport.h"
#include "platform/Error.h"
#include "platform/HeapArenas.h"
#include "ui/Forms.h"
#include "ui/SystemServices.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LoginPanel.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/PlayerWindow.h"
#include "ui/playback/api/Playback.h"
#include "ui/widgets/CaretRest.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

struct NoServer final : qk::net::HttpTransport {
    QString getText(const QString&) override { throw qk::Error(QStringLiteral("no server in this measurement")); }
};

// Counts timer events by receiver, and the dispatcher's wake-ups.
class WakeupCounter final : public QObject {
public:
    void start()
    {
        m_counting = true;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
            if (m_counting)
                ++m_wakeups;
        });
        qApp->installEventFilter(this);
    }
    void stop() { m_counting = false; }
    int timers() const
    {
        int total = 0;
        for (const auto& [name, count] : m_byReceiver)
            total += count;
        return total;
    }
    int wakeups() const { return m_wakeups; }
    std::string receivers() const
    {
        std::string text;
        for (const auto& [name, count] : m_byReceiver)
            text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
        return text.empty() ? "none" : text;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_counting && event->type() == QEvent::Timer) {
            std::string name = watched->metaObject()->className();
            // A timer is told apart by its interval when it has no name.
            if (const auto* timer = qobject_cast<const QTimer*>(watched))
                name += "/" + std::to_string(timer->interval()) + "ms";
            if (!watched->objectName().isEmpty())
                name += "(" + watched->objectName().toStdString() + ")";
            else if (watched->parent() != nullptr)
                name += " in " + std::string(watched->parent()->metaObject()->className());
            ++m_byReceiver[name];
        }
        return false;
    }

private:
    bool m_counting = false;
    int m_wakeups = 0;
    std::map<std::string, int> m_byReceiver;
};

// One idle screen: set up, settle, count for `seconds`, print one line "RESULT timers wakeups receivers".
int runScene(int argc, char** argv, const std::string& scene, int seconds)
{
    QApplication app(argc, argv);
    NoServer http;
    qk::platform::SystemServices system(http);
    qk::AppState state;
    state.stuSN = QStringLiteral("123456");
    state.stuName = QStringLiteral("王小明");
    state.custCode = QStringLiteral("L059");
    qk::Deployment deployment;
    qk::AppContext context{state, deployment, system.services()};
    qk::ui::SystemPlayerFactory players{{}, QStringLiteral(QK_PLAYERS_MODULE_DIR)};
    qk::ui::Forms forms;
    forms.configure({&context, &players, nullptr, {}});
    std::unique_ptr<qk::test::ClipServer> clips;
    std::unique_ptr<QWidget> bare;
    std::unique_ptr<qk::ui::FrmMain> window;
    std::unique_ptr<qk::ui::LessonGrid> grid;

    if (scene == "bare") {
        bare = std::make_unique<QWidget>();
        bare->resize(800, 600);
        bare->show();
    } else if (scene == "login" || scene == "grid") {
        window = std::make_unique<qk::ui::FrmMain>(context, forms);
        window->Form_Load(qk::editionFor(state.custCode, false));
        window->show();
        if (scene == "grid") {
            window->picLogin().hide();
            window->picClass().show();
            grid = std::make_unique<qk::ui::LessonGrid>(*window);
            QStringList lessons;
            for (int i = 1; i <= 12; ++i)
                lessons.append(QStringLiteral("第%1週 數學,C1,M%1,2").arg(i));
            grid->setLessons(lessons);
            grid->chkShowOK_Click();
        }
    } else {
        clips = std::make_unique<qk::test::ClipServer>();
        if (!clips->ready()) {
            std::fprintf(stderr, "%s\n", qPrintable(clips->problem()));
            return 1;
        }
        // A lesson's part, as a disk click plays it: its place is kept while it plays.
        const qk::PartKey part{state.stuSN, QStringLiteral("G7;C1"), QStringLiteral("clip.mp4")};
        if (scene == "wmp")
            qk::ui::StartMediaPlayerPlayback(forms, clips->clipUrl(), part);
        else
            qk::ui::StartFlashPlayback(forms, clips->clipUrl(), part);
    }

    WakeupCounter counter;
    // A text caret blinks for a few seconds after the student's last key, click or focus change, as
    // the system's own do, and then rests: idle begins once it has.
    const int settleMs = clips ? 4000 : qk::ui::CaretRest::restAfterMs + 500;
    QTimer::singleShot(settleMs, &app, [&] {
        if (clips) {
            qk::ui::PlayerWindow* player = scene == "wmp" ? static_cast<qk::ui::PlayerWindow*>(forms.wmpPlayer())
                                                          : static_cast<qk::ui::PlayerWindow*>(forms.flashPlayer());
            qk::ui::Playback* playback = player != nullptr ? player->playback() : nullptr;
            if (playback == nullptr) {
                std::fprintf(stderr, "%s: no player to pause\n", scene.c_str());
                app.exit(1);
                return;
            }
            playback->setPaused(true);
        }
        // The pause itself settles before the count starts.
        QTimer::singleShot(1000, &app, [&] {
            counter.start();
            QTimer::singleShot(seconds * 1000, &app, [&] {
                counter.stop();
                std::printf("RESULT %d %d %s\n", counter.timers(), counter.wakeups(), counter.receivers().c_str());
                std::fflush(stdout);
                app.quit();
            });
        });
    });
    const int rc = app.exec();
    forms.unloadAll();
    return rc;
}

struct Result {
    int timers = -1;
    int wakeups = -1;
    std::string receivers;
};

Result parse(const QByteArray& output)
{
    Result result;
    const qsizetype at = output.lastIndexOf("RESULT ");
    if (at < 0)
        return result;
    const QByteArray line = output.mid(at + 7, output.indexOf('\n', at) - at - 7);
    char receivers[4096] = {};
    std::sscanf(line.constData(), "%d %d %4095[^\n]", &result.timers, &result.wakeups, receivers);
    result.receivers = receivers;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    qk::platform::useOneHeapArena(); // as the program does
    if (argc >= 4 && std::strcmp(argv[1], "--scene") == 0)
        return runScene(argc, argv, argv[2], std::atoi(argv[3]));
    const int seconds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 60;
    QCoreApplication app(argc, argv);

    // Allowed beyond the bare window over the count: the keep-alive's minute ticks (the main window
    // lives under every screen) and a player's watermark moves.
    const int keepAliveTicks = (seconds + 59) / 60;
    const int watermarkMoves = seconds / 3;
    struct Scene {
        const char* key;
        const char* name;
        int allowed;
        std::unique_ptr<QProcess> process;
        Result result;
    };
    Scene scenes[] = {
        {"bare", "bare Qt window (anchor)", 0, nullptr, {}},
        {"login", "login screen", keepAliveTicks, nullptr, {}},
        {"grid", "lesson grid", keepAliveTicks, nullptr, {}},
        {"wmp", "Media Player, paused", keepAliveTicks + watermarkMoves, nullptr, {}},
        {"flash", "second player, paused", keepAliveTicks + watermarkMoves, nullptr, {}},
    };
    for (Scene& scene : scenes) {
        scene.process = std::make_unique<QProcess>();
        scene.process->setProcessChannelMode(QProcess::SeparateChannels);
        scene.process->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--scene"), QString::fromLatin1(scene.key), QString::number(seconds)});
    }
    for (Scene& scene : scenes) {
        scene.process->waitForFinished((seconds + 60) * 1000);
        scene.result = parse(scene.process->readAllStandardOutput());
    }

    const Result& anchor = scenes[0].result;
    std::printf("Idle wake-ups of the user-interface thread over %d s, each screen beside a bare Qt window\n", seconds);
    std::printf("(allowance: %d keep-alive tick(s); in a player also %d watermark moves)\n", keepAliveTicks,
                watermarkMoves);
    std::printf("%-24s %7s %9s %11s %9s %12s %10s  %s\n", "screen", "timers", "wake-ups", "timers-bare", "allowed",
                "wakeups/bare", "allowed", "verdict");
    for (const Scene& scene : scenes) {
        const Result& r = scene.result;
        if (r.timers < 0 || anchor.wakeups <= 0) {
            std::printf("%-24s (no result)\n", scene.name);
            continue;
        }
        const int beyond = r.timers - anchor.timers;
        const double ratio = static_cast<double>(r.wakeups) / anchor.wakeups;
        const double allowedRatio = static_cast<double>(anchor.wakeups + scene.allowed) / anchor.wakeups;
        std::printf("%-24s %7d %9d %11d %9d %12.2f %10.2f  %s\n", scene.name, r.timers, r.wakeups, beyond,
                    scene.allowed, ratio, allowedRatio, beyond <= scene.allowed ? "within" : "OVER");
    }
    std::printf("Timer events by receiver:\n");
    for (const Scene& scene : scenes)
        std::printf("  %-24s %s\n", scene.name, scene.result.receivers.c_str());
    return 0;
}
