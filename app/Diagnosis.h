#pragma once

#include "app/Deployment.h"
#include "app/Editions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace qk::platform {
class ProcessServices;
class RandomSource;
} // namespace qk::platform

namespace qk::net {
class HttpTransport;
struct VideoSample;
} // namespace qk::net

namespace qk {
struct AppState;
}

// The checks a student can run when a video does not play, one line each, in the order they run;
// the diagnosis window and `--diagnose` only show them. Every check that waits on a server or a
// disk is a plain blocking call, run through the caller's wait; the players' check is the caller's.
namespace qk::diagnosis {

enum class Outcome { Passed, Failed, Skipped, Noted };

struct Line {
    QString title;
    Outcome outcome = Outcome::Noted;
    QString detail;
    QString remedy; // what the student or the school can do; only for a failed line
};

// "✔", "✖", "－" (skipped) or "•" (for the record only).
QString mark(Outcome outcome);
// "host:port", with HTTP's port when the host names none.
QString hostAndPort(const QString& host);

// Below this a lesson's video stutters: its parts are encoded at well under half of it.
constexpr double slowVideoBytesPerSecond = 96.0 * 1024;
// A server that takes longer than this to answer one short page is too slow to work with.
constexpr qint64 slowReplyMs = 3000;
constexpr qint64 videoSampleBytes = 256 * 1024;

// What the settings check found, for the checks after it.
struct Settings {
    bool read = false;
    QString path;
    Deployment deployment;
    Edition edition;
};

Line checkSettings(const platform::ProcessServices& process, const AppState& state, Settings& found);
Line checkSchoolServer(net::HttpTransport& http, const Settings& settings, const AppState& state,
                       platform::RandomSource& random);
Line checkMediaServer(net::HttpTransport& http, const Settings& settings, platform::RandomSource& random);
// The file check of the opened lesson's first disk, then the first 256 KiB of its video through a
// signed address; both skipped, with the reason, when no student has a lesson open.
QList<Line> checkLessonVideo(net::HttpTransport& http, const Settings& settings, const AppState& state,
                             platform::RandomSource& random,
                             const std::function<net::VideoSample(const QString& url)>& fetch);
// Free space and a file written and removed in the folder.
Line checkFolder(const QString& title, const QString& folder);
Line programLine(const AppState& state, const QString& system, double screenScale);

bool allWell(const QList<Line>& lines);
// The lines as text, then the log given (the last day's), every secret hidden.
QString reportText(const QList<Line>& lines, const QString& logText);
// The log file of today, or of the last day that has one; empty when there is none.
QString lastDayLog(const QString& logFolder);

// A step of the diagnosis: runs, then hands its lines to `done` (at once or later).
struct Step {
    QString title;
    std::function<void(std::function<void(QList<Line>)> done)> run;
};

// The checks a player makes: start the player on the clip the program carries and say whether a
// picture came, in the engine's words when it did not.
class PlayerCheck {
public:
    virtual ~PlayerCheck() = default;
    virtual int playerCount() const = 0;
    virtual QString playerTitle(int player) const = 0;
    virtual void check(int player, std::function<void(Line)> done) = 0;
};

struct Environment {
    const platform::ProcessServices& process;
    net::HttpTransport& http;
    platform::RandomSource& random;
    const AppState& state;
    // Runs a blocking check so that the windows keep painting (RunOffThread).
    std::function<void(const std::function<void()>&)> wait;
    PlayerCheck* players = nullptr; // none (no screen to draw on): one skipped line
    QString resumeFolder;
    QString logFolder;
    QString system;
    double screenScale = 1.0;
    std::function<net::VideoSample(const QString& url)> fetchVideo; // empty: the real fetch
};

// Every check, in order.
QList<Step> standardSteps(const Environment& environment);

// Runs steps one after the other, each once the event loop has turned after the one before, and
// tells its watcher of each step and line. Dropped mid-run, it runs no further step.
class Run final {
public:
    explicit Run(QList<Step> steps);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    std::function<void(int index, const QString& title)> onStep;
    std::function<void(const Line& line)> onLine;
    std::function<void()> onFinished;

    void start();
    int stepCount() const { return static_cast<int>(m_steps.size()); }
    const QList<Line>& lines() const { return m_lines; }
    bool isFinished() const { return m_finished; }

private:
    void runStep(int index);

    QList<Step> m_steps;
    QList<Line> m_lines;
    bool m_finished = false;
    std::unique_ptr<QObject> m_guard; // later steps are queued on it and die with it
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace qk::diagnosis
