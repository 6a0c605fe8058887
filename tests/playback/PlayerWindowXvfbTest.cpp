// What a student sees of the two player windows, with the real players against a local media server
// under a real X server and window manager: the watermark in full screen, the close button over
// the picture, the mouse on the picture, and a pause that holds the picture still.
#include "ClipServer.h"
#include "RealPlayersFixture.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PictureWatermark.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/api/Playback.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qk;
using namespace qk::test;

namespace {

QImage screenArea(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

QRect onScreen(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Real pointer input through the X server, as a student's mouse makes it: whatever window the
// server finds under the pointer gets it, native child windows included.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Keeps a picture for the documentation when QK_SCREENSHOT_DIR names a folder.
void keepScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("QK_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

class PlayerWindowXvfbTest : public RealPlayersFixture {
protected:
    static void SetUpTestSuite() { server = new ClipServer(); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        if (!server->ready())
            GTEST_SKIP() << server->problem().toStdString();
        signIn(QStringLiteral("L059"), QStringLiteral(u"王小明"));
    }

    // Starts the clip in one of the players, with the watermark shown as a disk click shows it, and
    // waits until the picture plays.
    ui::PlayerWindow& play(bool mediaPlayer)
    {
        if (mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, server->clipUrl());
        else
            ui::StartFlashPlayback(forms, server->clipUrl());
        ui::PlayerWindow* window = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                               : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
        EXPECT_NE(window, nullptr);
        window->showWatermark();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->playback()->positionMs() > 1500; }, patience));
        return *window;
    }

    static ClipServer* server;
};

ClipServer* PlayerWindowXvfbTest::server = nullptr;

TEST_F(PlayerWindowXvfbTest, FullScreenShowsTheWatermarkOverThePausedPictureInBothPlayers)
{
    for (const bool mediaPlayer : {true, false}) {
        const char* engine = mediaPlayer ? "Media Player" : "second player";
        ui::PlayerWindow& window = play(mediaPlayer);
        ui::Playback& playback = *window.playback();
        QTest::keyClick(&window, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return playback.isPaused(); }, patience)) << engine;
        QTest::keyClick(&window, Qt::Key_F);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen() && onScreen(window) == screen; }, patience))
            << engine;
        QTest::qWait(800);
        const QImage marked = screenArea(screen);
        keepScreenshot(marked, mediaPlayer ? QStringLiteral("full-screen-media-player.png")
                                           : QStringLiteral("full-screen-second-player.png"));

        // Without any watermark, the only pixels that change are the watermark's.
        window.watermark()->hide();
        QTest::qWait(500);
        const QImage bare = screenArea(screen);
        QRect changed;
        for (int y = 0; y < bare.height(); y += 2)
            for (int x = 0; x < bare.width(); x += 2)
                if (std::abs(qGreen(bare.pixel(x, y)) - qGreen(marked.pixel(x, y))) > 4)
                    changed |= QRect(x, y, 2, 2);
        ASSERT_FALSE(changed.isEmpty()) << engine << ": no watermark over the full-screen picture";
        EXPECT_NEAR(changed.height(), ui::watermark::heightPx, 6) << engine;
        EXPECT_GT(changed.width(), 150) << engine;
        EXPECT_LT(changed.width(), 600) << engine;

        // Its background is the watermark's green blended into the picture at the watermark's alpha.
        const double a = ui::watermark::alpha / 255.0;
        int blended = 0, all = 0;
        for (int y = changed.top(); y <= changed.bottom(); ++y) {
            for (int x = changed.left(); x <= changed.right(); ++x) {
                const QRgb under = bare.pixel(x, y), shown = marked.pixel(x, y);
                ++all;
                if (std::abs(qRed(shown) - (23 * a + qRed(under) * (1 - a))) <= 4 &&
                    std::abs(qGreen(shown) - (114 * a + qGreen(under) * (1 - a))) <= 4 &&
                    std::abs(qBlue(shown) - (14 * a + qBlue(under) * (1 - a))) <= 4)
                    ++blended;
            }
        }
        EXPECT_GT(blended, all / 2) << engine << ": " << blended << " of " << all << " pixels blended";

        // Full screen kept the pause the student chose.
        EXPECT_TRUE(playback.isPaused()) << engine;
        window.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PlayerWindowXvfbTest, TheCloseButtonIsDrawnOverThePictureAndTheMouseReachesTheMediaPlayer)
{
    for (const bool mediaPlayer : {true, false}) {
        ui::PlayerWindow& window = play(mediaPlayer);
        auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdSMSClose"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->toolTip().contains(QStringLiteral("Ctrl+W"))) << button->toolTip().toStdString();
        QTest::qWait(300);
        const QImage shown = screenArea(onScreen(*button));
        const QImage own = button->grab().toImage();
        EXPECT_LT(pictureDifference(shown, own), 6.0) << (mediaPlayer ? "Media Player" : "second player");
        if (mediaPlayer) {
            QImage corner = screenArea(onScreen(window).adjusted(onScreen(window).width() - 160, 0, 0, 0));
            keepScreenshot(corner.copy(0, 0, corner.width(), 110), QStringLiteral("media-player-corner.png"));
        }
        if (!mediaPlayer)
            break;

        // The right button on the picture opens the window's menu; a double-click there goes full screen.
        auto& media = static_cast<ui::FrmWMPPlayer&>(window);
        // On the watermark itself: it lets every click through to the picture.
        const QWidget& mark = *window.watermark();
        const QPoint at = mark.mapToGlobal(mark.rect().center());
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("3")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return media.mnuControl().isVisible(); }, 5000)) << "no menu";
        media.mnuControl().hide();
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen(); }, 5000)) << "no full screen";
        window.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PlayerWindowXvfbTest, APauseHoldsTheMediaPlayersPictureStillAlsoThroughFullScreen)
{
    ui::PlayerWindow& window = play(true);
    ui::Playback& playback = *window.playback();
    QWidget* video = window.findChild<QWidget*>(QStringLiteral("video"));
    ASSERT_NE(video, nullptr);
    // Each round the picture plays, is paused, and must stay still over 2 s; then again in full screen.
    for (int round = 0; round < 5; ++round) {
        const qint64 from = playback.positionMs();
        if (playback.isPaused())
            QTest::keyClick(&window, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return playback.positionMs() > from + 1000; }, patience)) << round;
        QTest::keyClick(&window, Qt::Key_Space);
        // A frame already on its way when the pause came may still land on a loaded machine (the
        // parallel test run): the picture counts from when it has settled, at most 3 s after the key.
        QImage paused = screenArea(onScreen(*video));
        for (int settling = 0; settling < 6; ++settling) {
            QTest::qWait(500);
            QImage now = screenArea(onScreen(*video));
            if (pictureDifference(now, paused) < 1.0)
                break;
            paused = std::move(now);
        }
        QTest::qWait(2000);
        EXPECT_LT(pictureDifference(screenArea(onScreen(*video)), paused), 1.0) << "round " << round;
        EXPECT_TRUE(playback.isPaused()) << round;
        // Neither the speed nor the volume wakes it.
        QTest::keyClick(&window, round % 2 == 0 ? Qt::Key_Greater : Qt::Key_Less);
        QTest::keyClick(&window, Qt::Key_Up);
        QTest::qWait(1000);
        EXPECT_LT(pictureDifference(screenArea(onScreen(*video)), paused), 1.0) << "speed, round " << round;

        QTest::keyClick(&window, Qt::Key_F);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen(); }, patience)) << round;
        QTest::qWait(400);
        const QImage full = screenArea(onScreen(*video));
        QTest::qWait(2000);
        EXPECT_LT(pictureDifference(screenArea(onScreen(*video)), full), 1.0) << "full screen, round " << round;
        EXPECT_TRUE(playback.isPaused()) << round;
        QTest::keyClick(&window, Qt::Key_F);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isFullScreen(); }, patience)) << round;
    }
}

} // namespace
