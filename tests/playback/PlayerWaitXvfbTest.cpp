// The real players against the demo media server slowed by its delay switch: a seek that has to
// wait for data shows the loading note at once in both players.
#include "RealPlayersFixture.h"
#include "app/DeploymentSettings.h"
#include "demo/DemoDeployment.h"
#include "demo/DemoSeed.h"
#include "demo/DemoServer.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/api/Playback.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qk;
using namespace qk::test;

namespace {

class PlayerWaitXvfbTest : public RealPlayersFixture {
protected:
    static void SetUpTestSuite()
    {
        // The folder is created on the heap so it outlives each test and is shared by the whole
        // suite. TearDownTestSuite deletes it.
        media = new QTemporaryDir;
        // Two minutes of noise, too much to read ahead in the time the test plays: a seek far
        // ahead has to fetch its data.
        QDir(media->path()).mkpath(QStringLiteral("L059/V1"));
        QProcess ffmpeg;
        // The clip is ffmpeg's testsrc2 pattern with noise that changes every frame, 120 s long,
        // at 320x240 and 15 fps, encoded with x264 ultrafast. -g 15 puts a keyframe every second,
        // and +faststart moves the index to the front so playing can begin before the whole file
        // has arrived.
        ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"),
                                                QStringLiteral("error"),
                                                QStringLiteral("-y"),
                                                QStringLiteral("-f"),
                                                QStringLiteral("lavfi"),
                                                QStringLiteral("-i"),
                                                QStringLiteral("testsrc2=size=320x240:rate=15,noise=alls=80:allf=t"),
                                                QStringLiteral("-t"),
                                                QStringLiteral("120"),
                                                QStringLiteral("-c:v"),
                                                QStringLiteral("libx264"),
                                                QStringLiteral("-preset"),
                                                QStringLiteral("ultrafast"),
                                                QStringLiteral("-g"),
                                                QStringLiteral("15"),
                                                QStringLiteral("-pix_fmt"),
                                                QStringLiteral("yuv420p"),
                                                QStringLiteral("-movflags"),
                                                QStringLiteral("+faststart"),
                                                media->filePath(QStringLiteral("L059/V1/10101.mp4"))});
        // The wait is up to three minutes. A missing ffmpeg, a timeout or a nonzero exit leaves
        // clipMade false, and SetUp then skips every test.
        clipMade = ffmpeg.waitForFinished(180000) && ffmpeg.exitCode() == 0;
    }
    static void TearDownTestSuite() { delete media; }

    void SetUp() override
    {
        if (!clipMade)
            GTEST_SKIP() << "ffmpeg could not make the clip";
        // Once the server runs, mediaPort() gives the port that address() uses.
        server.start(0, 0);
        // The demo sample replaces the fixture's deployment, so the playback tokens match the ones
        // the server was loaded with.
        deployment = loadDeployment(sample);
        // Signing in at L059 makes state.custCode match the clip's L059 folder.
        signIn(QStringLiteral("L059"));
    }
    void TearDown() override
    {
        // The fixture tears down first, with the server still up, and the server stops last.
        RealPlayersFixture::TearDown();
        server.stop();
    }

    QString address() const
    {
        const QString file = QStringLiteral("10101.mp4");
        // The token is built from the deployment's two token parts, the student number, the file
        // name and "7". The address is then formed from the media port, the school code and the V1
        // folder.
        const QString token = net::PlaybackToken(deployment.playbackToken1, state.stuSN, deployment.playbackToken2,
                                                 file, QStringLiteral("7"));
        return net::pages::videoAddress(QStringLiteral("127.0.0.1:%1").arg(server.mediaPort()), state.custCode,
                                        QStringLiteral("V1"), file, token);
    }

    static demo::DemoServerOptions mediaOptions()
    {
        demo::DemoServerOptions options;
        // The options are static because the server member is built from them. SetUpTestSuite has
        // already run by then, so media is set. A null folder gives an empty path.
        options.mediaDir = media ? media->path() : QString();
        return options;
    }

    static inline QTemporaryDir* media = nullptr;
    static inline bool clipMade = false;
    const QString sample = qEnvironmentVariable("QK_TEST_SOURCE_DIR") + QStringLiteral("/demo/deployment.sample.ini");
    // The server is loaded with the same deployment sample as SetUp and shares the fixture's
    // clock.
    demo::DemoServer server{
        demo::loadSeed(qEnvironmentVariable("QK_TEST_SOURCE_DIR") + QStringLiteral("/demo/seed.json")),
        demo::loadDeployment(sample), mediaOptions(), clock};
};

TEST_F(PlayerWaitXvfbTest, ASeekThatWaitsForTheServerShowsTheLoadingNoteAtOnce)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        // Faults left over from the previous player are cleared before the next one starts.
        server.faults().clear();
        if (mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, address());
        else
            ui::StartFlashPlayback(forms, address());
        ui::PlayerWindow* window = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                               : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
        ASSERT_NE(window, nullptr);
        ui::Playback& playback = *window->playback();
        // More than 2 s played proves the stream is running before the slowdown begins.
        ASSERT_TRUE(QTest::qWaitFor([&] { return playback.positionMs() > 2000; }, patience));
        ASSERT_TRUE(window->waitNote() == nullptr || !window->waitNote()->isVisible());

        // The media server now answers every video request half a minute late; the student presses End.
        server.faults().set(demo::Site::Media, QStringLiteral("/LocalUser/*"), {demo::FaultKind::Delay, 30000});
        QElapsedTimer sinceSeek;
        sinceSeek.start();
        QTest::keyClick(window, Qt::Key_End);
        // The note must appear within 5 s, far sooner than the 30 s delay, so it shows while the
        // seek is still waiting.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->waitNote() && window->waitNote()->isVisible(); }, 5000));
        const qint64 shownAfter = sinceSeek.elapsed();
        std::printf("%s: loading note %lld ms after the seek\n", mediaPlayer ? "Media Player" : "second player",
                    static_cast<long long>(shownAfter));
        // Half a second on an idle machine; the test allows for a loaded one.
        EXPECT_LT(shownAfter, 2000);
        EXPECT_TRUE(window->waitNote()->text().contains(QStringLiteral(u"影片載入中…")));
        // Drawn over the picture, legible and centred (once painted).
        QTest::qWait(300);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRect note(window->waitNote()->mapToGlobal(QPoint(0, 0)), window->waitNote()->size());
        // The note must be at least 40 px tall and its centre within 4 px of the window's centre
        // across.
        EXPECT_GE(note.height(), 40);
        EXPECT_LE(std::abs(note.center().x() - window->geometry().center().x()), 4);
        // A crop with 200 px and 100 px margins around the note is saved in the binary folder for
        // a person to look at. It is not compared against anything.
        screen.copy(note.adjusted(-200, -100, 200, 100))
            .save(QStringLiteral("%1/wait-note-%2.png")
                      .arg(qEnvironmentVariable("QK_TEST_BINARY_DIR"),
                           mediaPlayer ? QStringLiteral("wmp") : QStringLiteral("flash")));
        // Clearing the delay before the unload keeps the teardown from waiting behind the slowed
        // requests.
        server.faults().clear();
        window->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Neither player may have put up a message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
