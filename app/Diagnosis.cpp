/*
 * Runs the checks a student can start when a lesson's video will not play, and turns each result
 * into a Line: a title, an outcome, a detail and a remedy for failures. standardSteps wraps the
 * checks as Steps in a fixed order; the first four share one Settings object, which checkSettings
 * fills and the server and video checks then read. Run executes the Steps one at a time and starts
 * each next step through a zero-delay timer on a guard object, while a weak flag keeps late
 * answers away from a Run that has been destroyed. reportText renders the lines and a day's log
 * into a report with known secrets redacted.
 */
#include "app/Diagnosis.h"

#include "app/AppState.h"
#include "app/BuildConfig.h"
#include "app/DeploymentSettings.h"
#include "app/Log.h"
#include "app/LogRedaction.h"
#include "app/Version.h"
#include "net/HttpTransport.h"
#include "net/LoggingTransport.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "net/VideoSample.h"
#include "platform/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace qk::diagnosis {

namespace {

// Less free space than this and the resume store or the log may soon fail to write.
constexpr qint64 lowSpaceBytes = 50LL * 1024 * 1024;

// The remedy shared by every check that could not reach a server at all.
const QString kNetworkRemedy =
    QStringLiteral("請確認電腦已連上網路；若其他網站都能開啟，請把本程式加入防毒軟體或防火牆的允許清單，再試一次。"
                   "若仍然失敗，請把這份報告寄給補習班，由補習班確認伺服器是否正常運作。");

// Failed lines are the only ones that carry a remedy, and reportText prints only those.
Line failed(const QString& title, const QString& detail, const QString& remedy)
{
    return {title, Outcome::Failed, detail, remedy};
}

// Only the first 512 characters are inspected; a short plain answer such as "0" is not taken for
// an error page.
bool looksLikeErrorPage(const QString& reply)
{
    const QString head = reply.left(512).trimmed();
    return head.startsWith(u'<') || head.contains(QStringLiteral("<html"), Qt::CaseInsensitive);
}

// qk::Error carries its own description; any other exception falls back to what().
QString describe(const std::exception& error)
{
    if (const auto* ours = dynamic_cast<const Error*>(&error))
        return ours->description();
    return QString::fromUtf8(error.what());
}

QString sizeText(qint64 bytes)
{
    if (bytes >= 1024LL * 1024 * 1024)
        return QStringLiteral("%1 GB").arg(static_cast<double>(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

// The remedy is left out of the log; only the mark, the title and the detail are written.
void logLine(const Line& line)
{
    qCInfo(lcApp).noquote() << QStringLiteral("diagnosis %1 %2: %3").arg(mark(line.outcome), line.title, line.detail);
}

} // namespace

QString mark(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Passed:
        return QStringLiteral("✔");
    case Outcome::Failed:
        return QStringLiteral("✖");
    case Outcome::Skipped:
        return QStringLiteral("－");
    case Outcome::Noted:
        // Noted, and any value outside the enum, get the bullet.
        break;
    }
    return QStringLiteral("•");
}

QString hostAndPort(const QString& host)
{
    const QUrl url(QStringLiteral("http://") + host);
    if (!url.isValid() || url.host().isEmpty())
        return host;
    return url.host() + u':' + QString::number(url.port(80));
}

Line checkSettings(const platform::ProcessServices& process, const AppState& state, Settings& found)
{
    const QString title = QStringLiteral("設定檔");
    // Reset first, so a failed read leaves read false and every later check that depends on the
    // settings skips itself.
    found = Settings{};
    // Worked out before loading, so the path is known even when loading throws.
    found.path = deploymentPath(process);
    try {
        found.deployment = loadDeployment(process);
    } catch (const std::exception& error) {
        return failed(title, describe(error),
                      QStringLiteral("請向補習班索取設定檔 deployment.ini，放在程式所在的資料夾後重新開啟程式。"));
    }
    found.read = true;
    // The edition comes from the state's customer code and edition flag, with the deployment's
    // hosts laid over it, exactly as a normal start would build it.
    found.edition = applyDeployment(editionFor(state.custCode, state.inClassEdition), found.deployment);
    return {title,
            Outcome::Passed,
            QStringLiteral("%1；補習班伺服器 %2；媒體伺服器 %3")
                .arg(QDir::toNativeSeparators(found.path), hostAndPort(found.edition.serverHost),
                     hostAndPort(found.edition.mediaHost)),
            {}};
}

Line checkSchoolServer(net::HttpTransport& http, const Settings& settings, const AppState& state,
                       platform::RandomSource& random)
{
    const QString title = QStringLiteral("補習班伺服器");
    // A skipped line rather than a failure: the failed settings line already explains the cause.
    if (!settings.read)
        return {title, Outcome::Skipped, QStringLiteral("設定檔無法讀取，不知道伺服器在哪裡"), {}};
    const QString host = settings.edition.serverHost;
    // A page that only reads: without a student it answers "0" and changes nothing on the server.
    const QString url = net::pages::getClassPoint(host, state.webCustNo, {}, {}, {}, net::RequestKey(random));
    // The timing covers only the request and the reply, not the building of the address.
    QElapsedTimer timer;
    timer.start();
    QString reply;
    try {
        reply = http.getText(url);
    } catch (const std::exception& error) {
        return failed(title, QStringLiteral("%1 無法連線：%2").arg(hostAndPort(host), describe(error)), kNetworkRemedy);
    }
    const qint64 ms = timer.elapsed();
    // The error page is tested before the time, so a slow error page is reported as an error page.
    if (looksLikeErrorPage(reply))
        return failed(title, QStringLiteral("%1 回覆了錯誤頁，不是補課系統的回答").arg(hostAndPort(host)),
                      QStringLiteral("補習班伺服器目前無法提供服務，請稍後再試，或把這份報告寄給補習班。"));
    if (ms > slowReplyMs)
        return failed(title, QStringLiteral("%1 回應太慢：來回 %2 毫秒").arg(hostAndPort(host)).arg(ms),
                      QStringLiteral("網路或伺服器很忙，請稍後再試；若一直如此，請改用其他網路或聯絡補習班。"));
    return {title, Outcome::Passed, QStringLiteral("%1 可以連線，來回 %2 毫秒").arg(hostAndPort(host)).arg(ms), {}};
}

Line checkMediaServer(net::HttpTransport& http, const Settings& settings, platform::RandomSource& random)
{
    const QString title = QStringLiteral("媒體伺服器");
    if (!settings.read)
        return {title, Outcome::Skipped, QStringLiteral("設定檔無法讀取，不知道伺服器在哪裡"), {}};
    const QString host = settings.edition.mediaHost;
    QElapsedTimer timer;
    timer.start();
    QString reply;
    try {
        reply = http.getText(net::pages::keepSession(host, net::RequestKey(random)));
    } catch (const std::exception& error) {
        return failed(title, QStringLiteral("%1 無法連線：%2").arg(hostAndPort(host), describe(error)), kNetworkRemedy);
    }
    const qint64 ms = timer.elapsed();
    // The keep-session page must answer exactly "1" once whitespace is trimmed; any other text
    // counts as a failure even when it arrives quickly.
    if (reply.trimmed() != u"1")
        return failed(title, QStringLiteral("%1 的連線檢查頁沒有回答「1」").arg(hostAndPort(host)),
                      QStringLiteral("媒體伺服器目前無法提供影片，請稍後再試，或把這份報告寄給補習班。"));
    if (ms > slowReplyMs)
        return failed(title, QStringLiteral("%1 回應太慢：來回 %2 毫秒").arg(hostAndPort(host)).arg(ms),
                      QStringLiteral("網路或伺服器很忙，影片可能會停頓；請稍後再試，或改用其他網路。"));
    return {title, Outcome::Passed, QStringLiteral("%1 連線檢查正常，來回 %2 毫秒").arg(hostAndPort(host)).arg(ms), {}};
}

QList<Line> checkLessonVideo(net::HttpTransport& http, const Settings& settings, const AppState& state,
                             platform::RandomSource& random,
                             const std::function<net::VideoSample(const QString& url)>& fetch)
{
    const QString fileTitle = QStringLiteral("影片檔檢查");
    const QString speedTitle = QStringLiteral("影片下載速度");
    const std::optional<OpenedLesson>& opened = state.session.opened;
    QString reason;
    // The reasons are tested in order, so a student who is not signed in is told that first, even
    // when no lesson is open either.
    if (!settings.read)
        reason = QStringLiteral("設定檔無法讀取");
    else if (state.stuSN.isEmpty())
        reason = QStringLiteral("尚未登入，登入並開啟一堂課後再檢查一次就會檢查");
    else if (!opened || opened->disks.isEmpty())
        reason = QStringLiteral("尚未開啟課程，開啟一堂課後再檢查一次就會檢查");
    if (!reason.isEmpty())
        return {{fileTitle, Outcome::Skipped, reason, {}}, {speedTitle, Outcome::Skipped, reason, {}}};

    const QString mediaHost = settings.edition.mediaHost;
    const QString fileName = opened->disks.first().fileName;
    const QStringList fields = opened->inClass.identifier.split(u';');
    // The media folder is the third ";"-separated field of the lesson's identifier; with fewer
    // than three fields it is empty.
    const QString folder = fields.size() >= 3 ? fields.at(2) : QString();
    QList<Line> lines;
    QString bare = fileName;
    // Every ".mp4" in the name is removed, not only a trailing one.
    bare.replace(QStringLiteral(".mp4"), QString());
    QString reply;
    try {
        reply = http.getText(net::pages::checkFile(
            mediaHost, bare, net::RequestKey(random), state.custCode,
            fileName.endsWith(QStringLiteral(".mkv")) ? std::nullopt : std::optional<QString>(folder)));
    } catch (const std::exception& error) {
        lines.append(
            failed(fileTitle, QStringLiteral("無法檢查 %1：%2").arg(fileName, describe(error)), kNetworkRemedy));
    }
    // The list is still empty only when the file request did not throw; in either case the speed
    // test still runs below.
    if (lines.isEmpty()) {
        if (reply.trimmed() == u"1")
            lines.append({fileTitle, Outcome::Passed, QStringLiteral("媒體伺服器找得到 %1").arg(fileName), {}});
        else
            lines.append(failed(fileTitle, QStringLiteral("媒體伺服器找不到 %1").arg(fileName),
                                QStringLiteral("這堂課的影片可能還沒上傳，請聯絡補習班並附上這份報告。")));
    }

    const QString token = net::PlaybackToken(settings.deployment.playbackToken1, state.stuSN,
                                             settings.deployment.playbackToken2, fileName, net::RequestKey(random));
    const QString address = net::pages::videoAddress(mediaHost, state.custCode, folder, fileName, token);
    // The signed address holds secrets, so they are handed to logging before anything here is
    // logged; the log line below shows only the page name.
    logging::addSecrets(logging::secretsInAddress(address));
    // The hook set in the Environment replaces the real download, which reads videoSampleBytes.
    const net::VideoSample sample = fetch ? fetch(address) : net::fetchVideoStart(address, videoSampleBytes);
    qCInfo(lcNet).noquote() << QStringLiteral("GET %1 %2 ms HTTP %3, %4 bytes %5")
                                   .arg(net::pageName(address))
                                   .arg(qRound64(sample.seconds * 1000))
                                   .arg(sample.status)
                                   .arg(sample.bytes)
                                   .arg(sample.failure);
    const QString refusedRemedy = QStringLiteral(
        "請確認電腦的日期與時間正確後再試；若仍然失敗，請把這份報告寄給補習班（影片位址的簽章可能不被接受）。");
    // No status and no bytes together with a failure text means the server was never reached.
    if (!sample.failure.isEmpty() && sample.bytes == 0 && sample.status == 0) {
        lines.append(failed(speedTitle, QStringLiteral("無法取得影片：%1").arg(sample.failure), kNetworkRemedy));
    } else if (sample.status == 403 || sample.status == 401) {
        lines.append(failed(speedTitle, QStringLiteral("媒體伺服器拒絕了影片位址（HTTP %1）").arg(sample.status),
                            refusedRemedy));
    } else if (sample.status >= 400 || sample.status == 0) {
        lines.append(failed(speedTitle, QStringLiteral("媒體伺服器沒有送出影片（HTTP %1）").arg(sample.status),
                            QStringLiteral("媒體伺服器可能暫時有問題，請稍後再試，或把這份報告寄給補習班。")));
    } else {
        // The 1 ms floor keeps the division finite. For example, 262144 bytes in 2 s gives 128
        // KiB/s and passes, while the same bytes in 4 s give 64 KiB/s, which is below 96 KiB/s and
        // fails.
        const double seconds = qMax(sample.seconds, 0.001);
        const double speed = static_cast<double>(sample.bytes) / seconds;
        const QString detail = QStringLiteral("前 %1 KiB 用了 %2 秒（%3 KiB/s）")
                                   .arg(sample.bytes / 1024)
                                   .arg(sample.seconds, 0, 'f', 2)
                                   .arg(speed / 1024, 0, 'f', 0);
        if (speed < slowVideoBytesPerSecond)
            lines.append(failed(speedTitle, detail + QStringLiteral("，太慢，影片會停頓"),
                                QStringLiteral("請暫停其他下載或影音程式、靠近無線基地台或改用有線網路；"
                                               "若其他網站都很快，請告訴補習班媒體伺服器很慢。")));
        else
            lines.append({speedTitle, Outcome::Passed, detail, {}});
    }
    return lines;
}

Line checkFolder(const QString& title, const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    // Creating the folder comes first, since the resume and log folders may not exist yet.
    if (!QDir().mkpath(folder))
        return failed(title, QStringLiteral("無法建立資料夾 %1").arg(shown),
                      QStringLiteral("請確認這個資料夾可以寫入（不是唯讀），或請電腦管理員開放權限。"));
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("write-check-XXXXXX")));
    // The write check fails if the file cannot be opened, if fewer than all five bytes are
    // written, or if the flush fails; QTemporaryFile removes the file when probe goes out of
    // scope.
    if (!probe.open() || probe.write("check") != 5 || !probe.flush())
        return failed(title, QStringLiteral("%1 無法寫入").arg(shown),
                      QStringLiteral("請確認這個資料夾可以寫入（不是唯讀），或請電腦管理員開放權限。"));
    probe.close();
    const QStorageInfo storage(folder);
    const qint64 free = storage.bytesAvailable();
    const QString detail = QStringLiteral("%1 可以寫入，剩餘空間 %2").arg(shown, sizeText(free));
    // A negative amount means the free space could not be found out, and that is not reported as
    // low.
    if (free >= 0 && free < lowSpaceBytes)
        return failed(title, detail, QStringLiteral("磁碟空間快用完了，請刪除不需要的檔案，空出至少 50 MB。"));
    return {title, Outcome::Passed, detail, {}};
}

Line programLine(const AppState& state, const QString& system, double screenScale)
{
    // A Noted line never counts as a failure; the scale is shown as a rounded percentage, so 1.25
    // gives "125%".
    return {
        QStringLiteral("程式與系統"),
        Outcome::Noted,
        QStringLiteral("版本 %1，版別 %2%3，系統 %4，螢幕縮放 %5%")
            .arg(versionText(), state.custCode, state.inClassEdition ? QStringLiteral("（班內版）") : QString(), system)
            .arg(qRound(screenScale * 100)),
        {}};
}

bool allWell(const QList<Line>& lines)
{
    // Skipped and Noted lines leave the result "all well"; only a Failed line spoils it.
    return std::none_of(lines.begin(), lines.end(), [](const Line& line) { return line.outcome == Outcome::Failed; });
}

QString reportText(const QList<Line>& lines, const QString& logText)
{
    QString text = QStringLiteral("QuenlorKelvane 檢查連線與播放\n");
    text += allWell(lines) ? QStringLiteral("結果：全部正常\n\n") : QStringLiteral("結果：有問題\n\n");
    for (const Line& line : lines) {
        text += mark(line.outcome) + u' ' + line.title + QStringLiteral("：") + line.detail + u'\n';
        if (line.outcome == Outcome::Failed && !line.remedy.isEmpty())
            text += QStringLiteral("    建議：") + line.remedy + u'\n';
    }
    if (!logText.isEmpty())
        text += QStringLiteral("\n—— 最近一天的記錄 ——\n") + logText;
    // The log is added before redaction, so secrets in it are hidden too.
    return logging::redactSecrets(text, logging::knownSecrets());
}

QString lastDayLog(const QString& logFolder)
{
    if (logFolder.isEmpty())
        return {};
    // Flushed first, so the entries of this run are on disk before the file is read.
    logging::flush();
    QStringList names = QDir(logFolder).entryList({QStringLiteral("QuenlorKelvane-*.log")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return {};
    // The last name in sorted order is the one read; any read failure gives an empty log.
    QFile file(QDir(logFolder).filePath(names.last()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QList<Step> standardSteps(const Environment& environment)
{
    // A copy for the lambdas: its reference members still point at the caller's objects, which
    // must outlive every step.
    const Environment env = environment;
    // Shared by the first four steps; they must run in this order, because checkSettings fills the
    // object the others read.
    auto settings = std::make_shared<Settings>();
    // Runs a check through the caller's wait and reports it at once; an exception from the check
    // or from wait becomes one failed line, so the Run still goes on to the next step.
    const auto blocking = [env](const QString& title, std::function<QList<Line>()> check) {
        return Step{title, [env, check](std::function<void(QList<Line>)> done) {
                        QList<Line> lines;
                        try {
                            env.wait([&] { lines = check(); });
                        } catch (const std::exception& error) {
                            lines = {{QStringLiteral("檢查中斷"), Outcome::Failed, describe(error), {}}};
                        }
                        done(lines);
                    }};
    };
    QList<Step> steps;
    steps.append(blocking(QStringLiteral("讀取設定檔"),
                          [env, settings] { return QList<Line>{checkSettings(env.process, env.state, *settings)}; }));
    steps.append(blocking(QStringLiteral("連線到補習班伺服器"), [env, settings] {
        return QList<Line>{checkSchoolServer(env.http, *settings, env.state, env.random)};
    }));
    steps.append(blocking(QStringLiteral("連線到媒體伺服器"),
                          [env, settings] { return QList<Line>{checkMediaServer(env.http, *settings, env.random)}; }));
    steps.append(blocking(QStringLiteral("檢查影片檔與下載速度"), [env, settings] {
        return checkLessonVideo(env.http, *settings, env.state, env.random, env.fetchVideo);
    }));
    // With no player check there is one skipped line in place of the players' steps.
    if (env.players == nullptr)
        steps.append({QStringLiteral("播放測試"), [](std::function<void(QList<Line>)> done) {
                          done({{QStringLiteral("播放測試"),
                                 Outcome::Skipped,
                                 QStringLiteral("沒有可以顯示畫面的螢幕，略過播放器的測試"),
                                 {}}});
                      }});
    const int players = env.players ? env.players->playerCount() : 0;
    for (int i = 0; i < players; ++i) {
        PlayerCheck* check = env.players;
        // The raw PlayerCheck pointer is kept inside the step, so the object must live until the
        // Run is done; its check may answer later.
        steps.append({check->playerTitle(i), [check, i](std::function<void(QList<Line>)> done) {
                          check->check(i, [done](Line line) { done({line}); });
                      }});
    }
    steps.append(blocking(QStringLiteral("檢查磁碟空間與寫入權限"), [env] {
        return QList<Line>{checkFolder(QStringLiteral("續播記錄的資料夾"), env.resumeFolder),
                           checkFolder(QStringLiteral("記錄檔的資料夾"), env.logFolder)};
    }));
    steps.append({QStringLiteral("程式版本與系統"), [env](std::function<void(QList<Line>)> done) {
                      done({programLine(env.state, env.system, env.screenScale)});
                  }});
    return steps;
}

// The guard gives the queued next-step timers a context object that is destroyed together with the
// Run.
Run::Run(QList<Step> steps)
    : m_steps(std::move(steps))
    , m_guard(std::make_unique<QObject>())
{
}

Run::~Run() = default;

void Run::start()
{
    qCInfo(lcApp) << "diagnosis started";
    // With no steps, the Run finishes within this call.
    runStep(0);
}

void Run::runStep(int index)
{
    // Past the last step the Run marks itself finished before onFinished is called, so the
    // callback sees isFinished() true.
    if (index >= m_steps.size()) {
        m_finished = true;
        qCInfo(lcApp).noquote() << "diagnosis finished:" << (allWell(m_lines) ? "all well" : "problems found");
        if (onFinished)
            onFinished();
        return;
    }
    if (onStep)
        onStep(index, m_steps.at(index).title);
    QObject* guard = m_guard.get();
    // A weak copy of the alive flag expires when the Run's shared flag is destroyed with it, and
    // is then seen by a step that answers late.
    const std::weak_ptr<bool> alive = m_alive;
    // One flag per step run, so a second call to done from the same step is ignored.
    auto answered = std::make_shared<bool>(false);
    m_steps.at(index).run([this, guard, index, alive, answered](QList<Line> lines) {
        // A step answers once, and not to a run that is gone; the next step starts after the loop
        // has turned, never inside this one.
        if (alive.expired() || *answered)
            return;
        *answered = true;
        for (const Line& line : lines) {
            logLine(line);
            m_lines.append(line);
            if (onLine)
                onLine(line);
        }
        // The timer is tied to the guard, so Qt drops the queued call if the Run is destroyed
        // first.
        QTimer::singleShot(0, guard, [this, index] { runStep(index + 1); });
    });
}

} // namespace qk::diagnosis
