// The note over the picture while it waits for data, in both player windows, on the fake clock.
#include "PlaybackFixture.h"

#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/WaitNote.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QtTest/QTest>

using namespace qk;
using namespace qk::test;

namespace {

const QString address = QStringLiteral("http://media.invalid/LocalUser/L059/1.mp4?token=123456-abc-7");
const PartKey part{QStringLiteral("123456"), QStringLiteral("G1;C2;F3"), QStringLiteral("1.mp4")};

class WaitNoteTest : public PlaybackFixture {
protected:
    struct Shown {
        ui::PlayerWindow* window;
        FakePlayback* playback;
        ui::WaitNote* note;
    };
    Shown start(bool mediaPlayer)
    {
        doubles.clock.setAutoStep(0.005); // the start's short waits end on the fake clock
        if (mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, address, part);
        else
            ui::StartFlashPlayback(forms, address, part);
        ui::PlayerWindow* window = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                               : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
        FakePlayback* playback =
            mediaPlayer ? &players.lastMediaPlayer->fakePlayback : &players.lastFlash->fakePlayback;
        window->resize(1000, 700);
        doubles.clock.setAutoStep(0);        // from here time passes only when the test says so
        emit playback->pausedChanged(false); // the engine starts playing now
        return {window, playback, window->findChild<ui::WaitNote*>()};
    }
    // Time passes on the clock, and the window takes its look at the playback.
    void after(const Shown& shown, double seconds)
    {
        doubles.clock.advance(seconds);
        shown.note->check();
    }
    static bool showing(const Shown& shown) { return shown.window->waitNote()->isVisible(); }
};

TEST_F(WaitNoteTest, ShowsWithinHalfASecondOfAnyWaitAndGoesWithTheNextPicture)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        const Shown shown = start(mediaPlayer);
        ASSERT_NE(shown.note, nullptr);
        shown.window->show();
        // The start: playing, and no picture yet.
        after(shown, 0.3);
        EXPECT_FALSE(showing(shown));
        after(shown, 0.15);
        EXPECT_TRUE(showing(shown));
        EXPECT_TRUE(shown.window->waitNote()->text().endsWith(QStringLiteral(u" 影片載入中…")));
        emit shown.playback->positionChanged(40);
        EXPECT_FALSE(showing(shown));
        // Playing on: pictures come, no note.
        for (qint64 ms = 200; ms <= 2000; ms += 200) {
            after(shown, 0.2);
            emit shown.playback->positionChanged(ms);
        }
        EXPECT_FALSE(showing(shown));
        // A seek the engine says nothing about: the bar shows the new time, the picture waits.
        emit shown.playback->positionChanged(600000);
        after(shown, 0.45);
        EXPECT_TRUE(showing(shown));
        emit shown.playback->positionChanged(600040);
        EXPECT_FALSE(showing(shown));
        // A stall the engine does report shows at once.
        emit shown.playback->waitingChanged(true);
        EXPECT_TRUE(showing(shown));
        // Paused, nothing is waited for.
        emit shown.playback->waitingChanged(false);
        shown.playback->setPaused(true);
        after(shown, 30);
        EXPECT_FALSE(showing(shown));
        shown.window->unload();
        flushDeletes();
    }
}

TEST_F(WaitNoteTest, TwentySecondsWithoutDataOfferARetryWhateverStartedTheWait)
{
    enum class Start { Seek, EngineStall, EngineStallThatItTakesBack };
    for (const Start how : {Start::Seek, Start::EngineStall, Start::EngineStallThatItTakesBack}) {
        for (const bool mediaPlayer : {true, false}) {
            SCOPED_TRACE(static_cast<int>(how) * 2 + mediaPlayer);
            const Shown shown = start(mediaPlayer);
            int retries = 0;
            shown.window->setReplay([&] { ++retries; });
            shown.playback->duration = 3600000;
            emit shown.playback->positionChanged(300000);
            if (how == Start::Seek) {
                emit shown.playback->positionChanged(900000);
            } else {
                emit shown.playback->waitingChanged(true);
                if (how == Start::EngineStallThatItTakesBack)
                    emit shown.playback->waitingChanged(false); // yet no picture comes
            }
            after(shown, 10);
            EXPECT_TRUE(showing(shown));
            EXPECT_FALSE(shown.window->waitNote()->text().contains(QStringLiteral(u"重試")));
            after(shown, 10);
            EXPECT_TRUE(shown.window->waitNote()->text().contains(QStringLiteral(u"影片超過 20 秒沒有資料")));
            EXPECT_TRUE(shown.window->waitNote()->text().contains(QStringLiteral(u"點這裡重試")));
            QTest::mouseClick(shown.window->waitNote(), Qt::LeftButton);
            EXPECT_EQ(retries, 1);
            forms.unloadAll();
            flushDeletes();
        }
    }
}

// A paused part with nothing to wait for wakes nobody: the watch rests until the part plays again or
// the engine waits, and then looks as before.
TEST_F(WaitNoteTest, APausedPartIsNotWatchedUntilItPlaysOrWaits)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        const Shown shown = start(mediaPlayer);
        emit shown.playback->positionChanged(40);
        EXPECT_TRUE(shown.note->isWatching());
        shown.playback->setPaused(true);
        EXPECT_FALSE(shown.note->isWatching());
        // Buffering while paused is still a wait, and still shown.
        emit shown.playback->waitingChanged(true);
        EXPECT_TRUE(shown.note->isWatching());
        EXPECT_TRUE(showing(shown) || !shown.window->isVisible());
        emit shown.playback->waitingChanged(false);
        EXPECT_FALSE(shown.note->isWatching());
        shown.playback->setPaused(false);
        EXPECT_TRUE(shown.note->isWatching());
        // Playing again, a picture that does not come is noticed as before.
        after(shown, 0.45);
        EXPECT_TRUE(shown.note->isWaiting());
        shown.window->unload();
        flushDeletes();
    }
}

TEST_F(WaitNoteTest, TheStallRetryTakesEnterOrRAndIsNamedForScreenReaders)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_R}) {
        for (const bool mediaPlayer : {true, false}) {
            SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
            const Shown shown = start(mediaPlayer);
            int retries = 0;
            shown.window->setReplay([&] { ++retries; });
            shown.playback->duration = 3600000;
            emit shown.playback->positionChanged(300000);
            emit shown.playback->waitingChanged(true);
            after(shown, 10);
            QTest::keyClick(shown.window, key);
            EXPECT_EQ(retries, 0) << "a retry before the wait has lasted";
            after(shown, 10);
            EXPECT_TRUE(shown.window->waitNote()->accessibleName().contains(QStringLiteral(u"重試")));
            QTest::keyClick(shown.window, key);
            EXPECT_EQ(retries, 1) << key;
            forms.unloadAll();
            flushDeletes();
        }
    }
}

TEST_F(WaitNoteTest, LegibleAtAGlanceCentredOverThePicture)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        const Shown shown = start(mediaPlayer);
        shown.window->show();
        emit shown.playback->waitingChanged(true);
        const QLabel* note = shown.window->waitNote();
        ASSERT_TRUE(note->isVisible());
        // Larger than the writing of the transport bar, which has the application's font.
        EXPECT_GT(QFontInfo(note->font()).pixelSize(), QFontInfo(QApplication::font()).pixelSize() * 3 / 2);
        EXPECT_LE((note->geometry().center() - shown.window->rect().center()).manhattanLength(), 2);
        shown.window->unload();
        flushDeletes();
    }
}

TEST_F(WaitNoteTest, AFailedPartIsNoLongerWaitedFor)
{
    const Shown shown = start(false);
    after(shown, 1);
    ASSERT_TRUE(showing(shown));
    emit players.lastFlash->failed({QStringLiteral(u"無法連線到影片伺服器")});
    QCoreApplication::sendPostedEvents();
    after(shown, 30);
    EXPECT_FALSE(showing(shown));
}

} // namespace
