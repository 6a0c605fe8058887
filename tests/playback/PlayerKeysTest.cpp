// The player windows' keys, over a scripted playback, in both windows.
#include "PlaybackFixture.h"

#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

using namespace qk;
using namespace qk::test;

namespace {

// The address lies under the media prefix that the fixture sets its fake HTTP to fail on, so these
// tests never depend on a real fetch of the video.
const QString address = QStringLiteral("http://media.invalid/LocalUser/L059/1.mp4?token=123456-abc-7");

class PlayerKeysTest : public PlaybackFixture {
protected:
    // Both windows, each with its scripted playback.
    std::vector<std::pair<ui::PlayerWindow*, FakePlayback*>> startBoth()
    {
        // Each start makes a new fake player in the factory, and lastMediaPlayer and lastFlash
        // then point at the newest one. That is why the pairs are read right after both starts and
        // not kept across rows.
        ui::StartMediaPlayerPlayback(forms, address);
        ui::StartFlashPlayback(forms, address);
        return {{forms.wmpPlayer(), &players.lastMediaPlayer->fakePlayback},
                {forms.flashPlayer(), &players.lastFlash->fakePlayback}};
    }
};

TEST_F(PlayerKeysTest, EachKeyAsksThePlaybackForItsAction)
{
    // One key press: the playback's state just before it, and the calls the window is expected to
    // make on the playback.
    struct Row {
        Qt::Key key;
        bool paused;
        qint64 position;
        qint64 duration;
        // An empty string means the key must make no call at all, as with Return, Enter or an
        // unbound letter.
        const char* calls; // comma-separated
    };
    // Worked numbers from the rows: Right or L moves 10 s ahead (5000 to 15000) and clamps at the
    // duration (55000 to 60000). Left or J moves 10 s back and clamps at 0 (4000 to 0). End seeks
    // 10 s before the end (60000 to 50000) and does nothing when the duration is 0. Up and Down
    // move the volume by 10 from its start of 50. Greater and Less move the speed by 0.25 from 1.
    const Row rows[] = {
        {Qt::Key_Space, false, 5000, 60000, "pause"},
        {Qt::Key_Space, true, 5000, 60000, "play"},
        {Qt::Key_K, false, 5000, 60000, "pause"},
        {Qt::Key_Right, false, 5000, 60000, "seek=15000"},
        {Qt::Key_L, false, 5000, 60000, "seek=15000"},
        {Qt::Key_Right, false, 55000, 60000, "seek=60000"}, // not past the end
        {Qt::Key_Left, false, 25000, 60000, "seek=15000"},
        {Qt::Key_J, false, 25000, 60000, "seek=15000"},
        {Qt::Key_Left, false, 4000, 60000, "seek=0"}, // not before the start
        {Qt::Key_Home, false, 25000, 60000, "seek=0"},
        {Qt::Key_End, false, 25000, 60000, "seek=50000"},
        {Qt::Key_End, false, 25000, 0, ""}, // no end known yet
        {Qt::Key_Up, false, 0, 0, "volume=60"},
        {Qt::Key_Down, false, 0, 0, "volume=40"},
        {Qt::Key_M, false, 0, 0, "volume=0"},
        {Qt::Key_Greater, false, 0, 0, "speed=1.25"},
        {Qt::Key_Less, false, 0, 0, "speed=0.75"},
        {Qt::Key_Return, false, 0, 0, ""},
        {Qt::Key_Enter, false, 0, 0, ""},
        {Qt::Key_A, false, 0, 0, ""},
    };
    for (const Row& row : rows) {
        for (auto [window, playback] : startBoth()) {
            playback->paused = row.paused;
            playback->position = row.position;
            playback->duration = row.duration;
            // Clearing the calls leaves only what this one key asked for, not the calls the start
            // made.
            playback->calls.clear();
            QTest::keyClick(window, row.key);
            EXPECT_EQ(playback->calls.join(u','), QLatin1String(row.calls))
                << window->objectName().toStdString() << " key " << row.key;
            // No key in the table may unload the window.
            EXPECT_FALSE(window->isUnloaded());
        }
        // Volume, mute and speed carry over within a run (see the carry-over test below).
        // Resetting the run's choices puts every row back at volume 50 and speed 1, so the
        // expected numbers hold.
        ui::PlayerWindow::runChoices() = {};
    }
}

TEST_F(PlayerKeysTest, NoControlTakesTheKeyboardSoSpaceAndEnterNeverClose)
{
    for (auto [window, playback] : startBoth()) {
        // Making the window active lets focusWidget() report where the keyboard would really go.
        QApplication::setActiveWindow(window);
        for (QWidget* child : window->findChildren<QWidget*>())
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
        // With every child at NoFocus, the window itself must hold the focus. A focused button
        // would otherwise take Space or Enter as a click.
        EXPECT_EQ(window->focusWidget(), window);
        // The QPointer turns null if the window was deleted, which shows up only after the
        // deferred deletes are flushed.
        const QPointer<ui::PlayerWindow> alive(window);
        playback->calls.clear();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
        flushDeletes();
        ASSERT_FALSE(alive.isNull());
        EXPECT_FALSE(window->isUnloaded());
        // Only the two Spaces did anything: pause, then play.
        EXPECT_EQ(playback->calls, QStringList({QStringLiteral("pause"), QStringLiteral("play")}));
    }
}

// F toggles full screen both ways. Escape only leaves full screen and keeps the window visible. A
// double click on the picture also enters. A final Escape outside full screen must not unload the
// window.
TEST_F(PlayerKeysTest, FullScreenByKeyOrDoubleClickAndEscapeOnlyLeavesIt)
{
    for (auto [window, playback] : startBoth()) {
        QTest::keyClick(window, Qt::Key_F);
        EXPECT_TRUE(window->isFullScreen());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isFullScreen());
        EXPECT_TRUE(window->isVisible());
        emit playback->pictureDoubleClicked();
        EXPECT_TRUE(window->isFullScreen());
        QTest::keyClick(window, Qt::Key_F);
        EXPECT_FALSE(window->isFullScreen());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isUnloaded());
    }
}

TEST_F(PlayerKeysTest, VolumeMuteAndSpeedCarryOverToTheNextPartOfTheRun)
{
    ui::StartMediaPlayerPlayback(forms, address);
    FakePlayback& first = players.lastMediaPlayer->fakePlayback;
    // A new run starts at volume 50.
    EXPECT_EQ(first.volume(), 50);
    // After these four keys the volume is 40, mute is on and the speed is 1.5 (1 + 0.25 + 0.25).
    QTest::keyClick(forms.wmpPlayer(), Qt::Key_Down);
    QTest::keyClick(forms.wmpPlayer(), Qt::Key_M);
    QTest::keyClick(forms.wmpPlayer(), Qt::Key_Greater);
    QTest::keyClick(forms.wmpPlayer(), Qt::Key_Greater);

    // The next part, in either player.
    ui::StartMediaPlayerPlayback(forms, address);
    // The Flash window is started in the same run, so it must pick up the same settings as the
    // second Media Player part.
    ui::StartFlashPlayback(forms, address);
    for (FakePlayback* next : {&players.lastMediaPlayer->fakePlayback, &players.lastFlash->fakePlayback}) {
        EXPECT_EQ(next->volume(), 40);
        EXPECT_TRUE(next->isMuted());
        EXPECT_EQ(next->speed(), 1.5);
        // Mute reaches the engine as a volume of 0, while volume() still reports the 40 to return
        // to.
        EXPECT_EQ(next->calls.filter(QStringLiteral("volume=")).last(), QStringLiteral("volume=0"));
        EXPECT_EQ(next->calls.filter(QStringLiteral("speed=")).last(), QStringLiteral("speed=1.5"));
        // A change of volume ends the mute.
        next->setVolume(70);
        EXPECT_FALSE(next->isMuted());
    }
}

TEST_F(PlayerKeysTest, CtrlWClosesEitherWindowAndItsCloseButtonSaysSo)
{
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    // Only Ctrl alone with W closes the window. Plain W and Ctrl+Shift+W do nothing, and Escape
    // outside full screen never closes.
    const Row rows[] = {
        {Qt::Key_W, Qt::ControlModifier, true},
        {Qt::Key_W, Qt::NoModifier, false},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_Escape, Qt::NoModifier, false}, // outside full screen, as before
    };
    for (const Row& row : rows) {
        for (auto [window, playback] : startBoth()) {
            const QString name = window->objectName();
            EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("cmdSMSClose"))
                            ->toolTip()
                            .contains(QStringLiteral("Ctrl+W")));
            const QPointer<ui::PlayerWindow> alive(window);
            QTest::keyClick(window, row.key, row.modifiers);
            flushDeletes();
            // Without the flush before this check, a deleteLater() close would still look alive.
            EXPECT_EQ(alive.isNull(), row.closes) << name.toStdString() << " key " << row.key;
        }
    }
}

TEST_F(PlayerKeysTest, APauseStaysThroughFullScreenSpeedAndVolume)
{
    for (auto [window, playback] : startBoth()) {
        playback->calls.clear();
        // Space pauses. The other keys change full screen twice, the speed, the volume and the
        // mute. None of them may resume playing.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_F, Qt::Key_Greater, Qt::Key_Up, Qt::Key_M, Qt::Key_F})
            QTest::keyClick(window, key);
        EXPECT_TRUE(playback->isPaused()) << window->objectName().toStdString();
        EXPECT_EQ(playback->calls.first(), QStringLiteral("pause"));
        EXPECT_FALSE(playback->calls.contains(QStringLiteral("play"))) << playback->calls.join(u' ').toStdString();
    }
}

} // namespace
