// The diagnosis and the log against the demo server: each fault the server can be switched to is
// found by the right ✖ line and no other, and after a whole road the log holds every request and
// none of the secrets.
#include "RoadFixture.h"
#include "app/Diagnosis.h"
#include "app/Log.h"
#include "demo/DemoDeployment.h"
#include "ui/help/PlayerSelfTest.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/PictureButton.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace qk::test {
namespace {

using demo::Fault;
using demo::FaultKind;
using demo::Site;
using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Runs the diagnosis steps and checks the log against the demo server after a real login. SetUp
// writes the client's deployment file into a temporary folder, names it in the fake process
// environment, installs logging into the same folder and keeps the password digest the requests
// carried; TearDown uninstalls logging before the base fixture's teardown. diagnose() builds a Run
// from the standard steps, starts it and polls until it finishes, firing firstFrame on any fake
// player that has been asked to play. The tests compare the failed lines with the fault switched
// on, or search the log and the report for secrets.
const QString kPaidQuestion = QStringLiteral(u"補這堂課將扣 1 點，確定要補課?");

class DiagnosisRoad : public RoadFixture {
protected:
    void SetUp() override
    {
        RoadFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The client's own settings file, pointing at the demo's ports, found as the program finds it.
        const QString settings = m_dir.filePath(QStringLiteral("deployment.ini"));
        demo::writeDeploymentFor(sampleDeploymentPath(), settings, m_server->schoolPort(), m_server->mediaPort());
        doubles.process.environment.insert(QStringLiteral("QK_DEPLOYMENT"), settings);
        // Logging is installed before the login so that the login requests reach the log file too.
        logging::install(logFolder());
        ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
        // The password as requests carried it, before a logout forgets it.
        m_sentPassword = state.session.requestPassword;
    }
    // Logging is uninstalled first, the reverse of the order SetUp used.
    void TearDown() override
    {
        logging::uninstall();
        RoadFixture::TearDown();
    }

    QString logFolder() const { return m_dir.filePath(QStringLiteral("logs")); }

    void openFirstLesson()
    {
        doubles.boxes.expect(kPaidQuestion, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
        click(main().picClass().lblGoSee(0));
        doubles.boxes.verify();
        ASSERT_TRUE(main().picDisk().isVisible());
    }

    // Every check, the waits made in place; the fake players show their first picture when asked.
    QList<diagnosis::Line> diagnose()
    {
        // The stage widget parents the player self-test, and both live only for this call.
        QWidget stage;
        ui::PlayerSelfTest playerTest(players, &stage);
        // The work runner calls each job at once on the calling thread, so every step runs in
        // place and the only waiting is the poll below.
        diagnosis::Environment environment{doubles.process,
                                           services.http,
                                           doubles.random,
                                           state,
                                           [](const std::function<void()>& work) { work(); },
                                           &playerTest,
                                           m_dir.filePath(QStringLiteral("resume")),
                                           logFolder(),
                                           QStringLiteral("Linux 6.1"),
                                           1.5,
                                           {}};
        diagnosis::Run run(diagnosis::standardSteps(environment));
        run.start();
        // Polls for up to 30 seconds. On each pass, any fake player that has received requests is
        // made to emit firstFrame, so the playback checks can complete.
        const bool finished = QTest::qWaitFor(
            [&] {
                for (FakePlayer* player : {players.lastMediaPlayer.data(), players.lastFlash.data()})
                    if (player != nullptr && !player->requests.isEmpty())
                        emit player->firstFrame();
                return run.isFinished();
            },
            30000);
        // On a timeout the lines gathered so far are still returned, and the test fails through
        // this EXPECT.
        EXPECT_TRUE(finished);
        return run.lines();
    }

    // Keeps the titles of the failed lines in run order, so the comparison with each case's
    // expected list depends on that order.
    static QStringList failedTitles(const QList<diagnosis::Line>& lines)
    {
        QStringList titles;
        for (const diagnosis::Line& line : lines)
            if (line.outcome == diagnosis::Outcome::Failed)
                titles.append(line.title);
        return titles;
    }

    // Holds the settings file, the logs folder and the resume path; QTemporaryDir removes the
    // folder when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_sentPassword;
};

TEST_F(DiagnosisRoad, EveryFaultIsFoundByItsOwnLine)
{
    // A lesson is opened first so the video checks have something to test instead of being
    // skipped.
    ASSERT_NO_FATAL_FAILURE(openFirstLesson());
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList failed;
        QString detailFragment;
    };
    const QString school = QStringLiteral(u"補習班伺服器");
    const QString file = QStringLiteral(u"影片檔檢查");
    const QString speed = QStringLiteral(u"影片下載速度");
    // Each case gives the failed titles it expects, in order, and a fragment that every failed
    // line's detail must contain.
    const Case cases[] = {
        {"all well", [] {}, {}, {}},
        {"school down (connection dropped)",
         [&] { m_server->faults().set(Site::School, QStringLiteral("/GetClassPoint.aspx"), {FaultKind::Close}); },
         {school},
         QStringLiteral(u"無法連線")},
        {"school down (error page)",
         [&] { m_server->faults().set(Site::School, QStringLiteral("/GetClassPoint.aspx"), {FaultKind::Status500}); },
         {school},
         QStringLiteral(u"錯誤頁")},
        {"media slow",
         [&] {
             m_server->faults().set(Site::Media, QStringLiteral("/LocalUser/*"), {FaultKind::Delay, 1500});
         },
         {speed},
         QStringLiteral(u"太慢")},
        {"a file refused by the file check",
         [&] { m_server->faults().set(Site::Media, QStringLiteral("/CheckFile.aspx"), {FaultKind::Status500}); },
         {file},
         QStringLiteral(u"找不到")},
        {"a file refused by the media server",
         [&] { m_server->faults().set(Site::Media, QStringLiteral("/LocalUser/*"), {FaultKind::Status500}); },
         {speed},
         QStringLiteral("HTTP 500")},
        {"the second player missing",
         [&] { players.flashMissing = true; },
         {QStringLiteral(u"第二播放器播放（libmpv）")},
         QStringLiteral(u"無法啟動")},
    };
    // Faults and the missing-player flag are reset before each case, so only that case's own
    // arrangement is active.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->faults().clear();
        players.flashMissing = false;
        c.arrange();
        const QList<diagnosis::Line> lines = diagnose();
        EXPECT_EQ(failedTitles(lines), c.failed);
        // allWell must agree with whether any line failed.
        EXPECT_EQ(diagnosis::allWell(lines), c.failed.isEmpty());
        for (const diagnosis::Line& line : lines) {
            if (line.outcome != diagnosis::Outcome::Failed)
                continue;
            EXPECT_TRUE(line.detail.contains(c.detailFragment)) << line.detail.toStdString();
            // Every failed line must offer a remedy to the student.
            EXPECT_FALSE(line.remedy.isEmpty()) << line.title.toStdString();
        }
    }
    // The faults are cleared after the last case as well.
    m_server->faults().clear();
}

TEST_F(DiagnosisRoad, WithoutAnOpenedLessonTheVideoChecksAreSkippedWithTheirReason)
{
    // No lesson has been opened, so the two video checks have nothing to test.
    const QList<diagnosis::Line> lines = diagnose();
    EXPECT_TRUE(diagnosis::allWell(lines));
    int skipped = 0;
    for (const diagnosis::Line& line : lines)
        if (line.outcome == diagnosis::Outcome::Skipped) {
            ++skipped;
            EXPECT_TRUE(line.detail.contains(QStringLiteral(u"尚未開啟課程"))) << line.detail.toStdString();
        }
    // Exactly two lines are skipped, and each one gives the not-yet-opened reason.
    EXPECT_EQ(skipped, 2);
    // The settings line names the file and both servers as host:port.
    ASSERT_FALSE(lines.isEmpty());
    // The first line is the settings line, and both host:port values come from the file SetUp
    // wrote.
    EXPECT_TRUE(lines.first().detail.contains(QStringLiteral("127.0.0.1:%1").arg(m_server->schoolPort())));
    EXPECT_TRUE(lines.first().detail.contains(QStringLiteral("127.0.0.1:%1").arg(m_server->mediaPort())));
}

TEST_F(DiagnosisRoad, AfterAWholeRoadTheLogHasEveryRequestAndTheReportNoSecret)
{
    ASSERT_NO_FATAL_FAILURE(openFirstLesson());
    click(main().picDisk().lblDisk(1));
    const QString address = lastAddress;
    ASSERT_TRUE(address.contains(QStringLiteral("token="))) << address.toStdString();
    // Everything after token= in the address is taken as the token.
    const QString token = address.section(QStringLiteral("token="), 1);
    const QList<diagnosis::Line> lines = diagnose();
    // With a video started by the disk click, going home now asks for confirmation first.
    doubles.boxes.expect(QStringLiteral(u"這樣會結束正在播放的影片, 確定要回首頁?"), BoxIcon::Question,
                         BoxButtons::OkCancel, BoxAnswer::Ok);
    click(main().lblPrevious());
    doubles.boxes.expect(QStringLiteral(u"確定要登出?"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    click(main().lblLogOut());

    // The log is flushed so buffered lines reach today's file before it is read.
    logging::flush();
    QFile file(QDir(logFolder()).filePath(logging::dayFileName(QDate::currentDate())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    for (const char* page : {"/StuLogin.aspx", "/ClassList1.aspx", "/GetClassPoint.aspx", "/ClassList2.aspx",
                             "/MovieList.aspx", "/KeepSession.aspx", "/CheckFile.aspx", "/CheckPoint.aspx",
                             "/SaveStuLogin.aspx", "/SaveStuLogout.aspx", "/LocalUser/"}) {
        SCOPED_TRACE(page);
        // Each with its server, the time it took and what came back.
        static const QRegularExpression request(QStringLiteral("qk\\.net GET 127\\.0\\.0\\.1:\\d+(\\S*) \\d+ ms \\S"));
        bool found = false;
        for (auto it = request.globalMatch(log); it.hasNext();)
            if (it.next().captured(1).startsWith(QLatin1StringView(page)))
                found = true;
        EXPECT_TRUE(found);
    }
    // The boxes the student saw, and the diagnosis lines.
    EXPECT_TRUE(log.contains(QStringLiteral(u"qk.boxes box (question): 補這堂課將扣 1 點")));
    EXPECT_TRUE(log.contains(QStringLiteral(u"diagnosis ✔ 媒體伺服器")));

    // The report joins the lines with the last day's log, so it must keep the request paths while
    // keeping the secrets out.
    const QString report = diagnosis::reportText(lines, diagnosis::lastDayLog(logFolder()));
    ASSERT_TRUE(report.contains(QStringLiteral("/StuLogin.aspx")));
    // Both texts are searched for the password digest, the token, the full signed address, a
    // password field carrying the digest's first eight characters, the plain password as a whole
    // word, and any run of 32 hex digits.
    for (const QString& text : {log, report}) {
        EXPECT_FALSE(text.contains(m_sentPassword)) << "the password digest";
        EXPECT_FALSE(text.contains(token)) << "the playback token";
        EXPECT_FALSE(text.contains(address)) << "the signed address";
        EXPECT_FALSE(text.contains(QStringLiteral("StuPass=") + m_sentPassword.left(8)));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b1234\\b")))) << "the password";
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9a-fA-F]{32}")))) << "a digest";
    }
}

} // namespace
} // namespace qk::test
