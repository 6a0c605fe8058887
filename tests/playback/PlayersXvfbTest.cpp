// The real players against a local media server, under a real X server without a compositor (so
// screen captures show what is drawn).
#include "ClipServer.h"
#include "RealPlayersFixture.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/PlayerWindow.h"
#include "ui/playback/api/Playback.h"
#include "ui/playback/api/Player.h"

#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLWidget>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qk;
using namespace qk::test;

namespace {

// One ClipServer serves every test in the suite; each test signs in afresh through
// RealPlayersFixture.
class PlayersXvfbTest : public RealPlayersFixture {
protected:
    // gtest calls this once before the suite's first test, so the server starts only once for all
    // five tests.
    static void SetUpTestSuite() { server = new ClipServer(); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        // GTEST_SKIP here skips the test body and reports the server's own problem text, so a
        // machine without the media server skips these tests instead of failing them.
        if (!server->ready())
            GTEST_SKIP() << server->problem().toStdString();
        // For this customer the tests below expect the media player to start near 180 s and the
        // second player near 150 s.
        signIn(QStringLiteral("L001"));
    }

    static ClipServer* server;
};

ClipServer* PlayersXvfbTest::server = nullptr;

// Plays the local clip in the media player and compares what the screen shows with the server's
// frame at the same moment.
TEST_F(PlayersXvfbTest, MediaPlayerShowsTheClipFromItsStartOffset)
{
    ui::StartMediaPlayerPlayback(forms, server->clipUrl());
    ASSERT_NE(forms.wmpPlayer(), nullptr);
    ui::Playback& player = forms.wmpPlayer()->player().playback();
    // Re-reads the engine on every call, so the wait below sees each new position.
    const auto seconds = [&player] { return static_cast<double>(player.positionMs()) / 1000.0; };
    // qWaitFor keeps processing events until the position reaches the 180 s start offset or
    // patience (60000 ms) runs out; a failure prints the last position.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seconds() >= 180.0; }, patience)) << "position " << seconds();
    // At most 5 s past the offset shows that playback began there rather than running up to it
    // from zero.
    EXPECT_LT(seconds(), 185.0);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A window much taller than the 4:3 picture: the picture keeps its shape, with dark bands
    // above and below it.
    ui::FrmWMPPlayer* window = forms.wmpPlayer();
    window->showNormal();
    window->resize(500, 760);
    auto* video = window->findChild<QWidget*>(QStringLiteral("video"));
    ASSERT_NE(video, nullptr);
    // Waits for the layout to give the video widget a portrait shape before capturing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->height() > video->width(); }, patience));
    // Pause so the picture and ffmpeg's frame are taken at the same moment of the clip.
    QTest::qWait(500);
    player.setPaused(true);
    QTest::qWait(500);
    // Read after the pause, so the server is asked for the frame the paused picture shows.
    const double at = seconds();
    const QPoint origin = video->mapToGlobal(QPoint(0, 0));
    // Grabs from the whole screen at the widget's global rectangle, so the capture holds what the
    // X server actually displays.
    const QImage area = QGuiApplication::primaryScreen()
                            ->grabWindow(0, origin.x(), origin.y(), video->width(), video->height())
                            .toImage();
    // Example: a 500x700 area fits the 320x240 shape as 500x375, so band = (700 - 375) / 2 = 162
    // pixels above and below.
    const QSize fitted = QSize(320, 240).scaled(area.size(), Qt::KeepAspectRatio);
    const int band = (area.height() - fitted.height()) / 2;
    // More than 20 pixels is required so the bands are real letterboxing, not rounding.
    ASSERT_GT(band, 20);
    const QImage shown = area.copy(QRect(QPoint(0, band), fitted));
    const QImage expected = server->frameAt(at);
    ASSERT_FALSE(expected.isNull());
    EXPECT_GT(pictureSpread(shown), 20.0) << "blank picture";
    // The failure message names the clip time the frame was taken at.
    EXPECT_LT(pictureDifference(shown, expected), 25.0) << "at " << at << " s";
    const QImage black(QSize(32, 8), QImage::Format_RGB32);
    QImage blackFill = black;
    blackFill.fill(Qt::black);
    // Each band stops 4 pixels short of the picture's edge, so pixels blended with the picture are
    // not counted as band.
    for (const QRect& bandRect :
         {QRect(0, 0, area.width(), band - 4), QRect(0, band + fitted.height() + 4, area.width(), band - 4)})
        EXPECT_LT(pictureDifference(area.copy(bandRect), blackFill), 8.0) << "band not dark";
    // The window's own strips right of and under the player are dark too.
    const QImage own = window->grab().toImage();
    // Samples 4 pixels in from the right edge and from the bottom edge of the window's own
    // rendering; qGray below 40 counts as dark.
    EXPECT_LT(qGray(own.pixel(own.width() - 4, own.height() / 2)), 40);
    EXPECT_LT(qGray(own.pixel(own.width() / 2, own.height() - 4)), 40);
}

TEST_F(PlayersXvfbTest, SecondPlayerShowsTheClipFromItsClipStartTime)
{
    ui::StartFlashPlayback(forms, server->clipUrl());
    ASSERT_NE(forms.flashPlayer(), nullptr);
    ui::Player& flash = *forms.flashPlayer()->player();
    double position = -1;
    int frames = 0;
    // The player is the context object, so the connection ends when it is destroyed; the lambda
    // writes the test's locals by reference.
    QObject::connect(&flash.playback(), &ui::Playback::positionChanged, &flash,
                     [&](qint64 ms) { position = static_cast<double>(ms) / 1000.0; });
    QObject::connect(&flash, &ui::Player::firstFrame, &flash, [&] { ++frames; });
    // Requires both a drawn frame and the 150 s start offset; the failure message prints the last
    // reported position.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames > 0 && position >= 150.0; }, patience)) << "position " << position;
    EXPECT_LT(position, 155.0);

    auto* video = forms.flashPlayer()->findChild<QOpenGLWidget*>();
    ASSERT_NE(video, nullptr);
    EXPECT_GT(video->width(), 320); // stretched over the window
    // The player keeps the picture's 4:3 shape, centred between black bars.
    const QImage frame = video->grabFramebuffer();
    const QSize fitted = QSize(320, 240).scaled(frame.size(), Qt::KeepAspectRatio);
    // The picture is centred both ways: x = (width - fitted width) / 2 and y = (height - fitted
    // height) / 2.
    const QImage shown =
        frame.copy(QRect(QPoint((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2), fitted));
    const QImage expected = server->frameAt(position);
    ASSERT_FALSE(expected.isNull());
    EXPECT_GT(pictureSpread(shown), 20.0) << "blank picture";
    EXPECT_LT(pictureDifference(shown, expected), 25.0) << "at " << position << " s";
}

TEST_F(PlayersXvfbTest, AResumedPartStartsWithinTwoSecondsOfItsPlaceInEitherPlayer)
{
    const PartKey part{state.stuSN, QStringLiteral("G1;C2;F3"), QStringLiteral("clip.mp4")};
    for (const bool mediaPlayer : {true, false}) {
        // Recorded again at the start of each round, so both engines are asked to resume from 97 s
        // whatever the previous round left in the store.
        ui::resumeStore().record(part, 97000, 200000);
        if (mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, server->clipUrl(), part);
        else
            ui::StartFlashPlayback(forms, server->clipUrl(), part);
        ui::PlayerWindow* window = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                               : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
        ASSERT_NE(window, nullptr);
        ui::Playback& playback = *window->playback();
        qint64 firstReported = -1;
        // Only the first nonzero position is kept, so an engine that reports some earlier place
        // before seeking is caught below.
        QObject::connect(&playback, &ui::Playback::positionChanged, window, [&](qint64 ms) {
            if (firstReported < 0 && ms > 0)
                firstReported = ms;
        });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return firstReported > 0 && playback.durationMs() > 0 && playback.positionMs() > 97000; }, patience))
            << "engine " << mediaPlayer << " at " << playback.positionMs();
        // Together with the 95000 check this keeps the resumed start within two seconds of the
        // recorded 97000 ms.
        EXPECT_LT(playback.positionMs(), 99000) << "engine " << mediaPlayer;
        EXPECT_GE(firstReported, 95000) << "engine " << mediaPlayer << ": played from elsewhere first";
        window->unload();
        // Flushes the deferred delete of the unloaded window, so the next round's start builds a
        // fresh one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A refusal is said in a box and the window closes; the codec pack's help would not cure it.
TEST_F(PlayersXvfbTest, MediaPlayerReportsARefusedVideoAndClosesWithoutTheCodecHelp)
{
    ui::StartMediaPlayerPlayback(forms, server->forbiddenUrl());
    // The window must close by itself after the refusal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms.wmpPlayer() == nullptr; }, patience));
    // helpShown counts calls to the help callback the fixture passes to forms.configure; it must
    // stay zero.
    EXPECT_EQ(helpShown, 0);
    ASSERT_FALSE(boxes.shown.isEmpty());
    // Up to three boxes are allowed, since how many the real player raises varies.
    EXPECT_LE(boxes.shown.size(), 3);
    EXPECT_TRUE(boxes.shown.first().text.contains(QStringLiteral("Forbidden")))
        << boxes.shown.first().text.toStdString();
    EXPECT_EQ(boxes.shown.first().icon, platform::BoxIcon::None);
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
}

TEST_F(PlayersXvfbTest, SecondPlayerShowsARefusedVideoInItsOwnArea)
{
    ui::StartFlashPlayback(forms, server->forbiddenUrl());
    ASSERT_NE(forms.flashPlayer(), nullptr);
    QString failure;
    QObject::connect(forms.flashPlayer()->player(), &ui::Player::failed, forms.flashPlayer(),
                     [&](const QStringList& d) { failure = d.value(0); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failure.isEmpty(); }, patience));
    EXPECT_TRUE(failure.contains(QStringLiteral("403"))) << failure.toStdString();
    auto* message = forms.flashPlayer()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    // The refusal is shown inside the window, with no message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_NE(forms.flashPlayer(), nullptr); // the window stays open
}

} // namespace
