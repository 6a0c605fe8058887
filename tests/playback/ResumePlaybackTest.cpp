// A lesson part starts where the student left it, in both player windows.
#include "PlaybackFixture.h"

#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using namespace qk;
using namespace qk::test;

namespace {

const QString address = QStringLiteral("http://media.invalid/LocalUser/L001/1.mp4?token=123456-abc-7");
const PartKey part{QStringLiteral("123456"), QStringLiteral("G1;C2;F3"), QStringLiteral("1.mp4")};

class ResumePlaybackTest : public PlaybackFixture {
protected:
    ResumePlaybackTest() { atSchool(QStringLiteral("L001")); } // offsets 180 s and 150 s

    // Starts the part in one player; returns its window, its playback and how it was told to start.
    struct Started {
        ui::PlayerWindow* window;
        FakePlayback* playback;
        QString start;
    };
    Started start(bool mediaPlayer)
    {
        if (mediaPlayer) {
            ui::StartMediaPlayerPlayback(forms, address, part);
            const QStringList positions = players.lastMediaPlayer->calls.filter(QStringLiteral("position="));
            return {forms.wmpPlayer(), &players.lastMediaPlayer->fakePlayback,
                    positions.isEmpty() ? QString() : positions.last()};
        }
        ui::StartFlashPlayback(forms, address, part);
        const QList<ui::PlayRequest>& asked = players.lastFlash->requests;
        return {forms.flashPlayer(), &players.lastFlash->fakePlayback,
                asked.isEmpty() ? QString() : QString::number(asked.last().startMs / 1000)};
    }
};

TEST_F(ResumePlaybackTest, AClosedPartStartsWhereItWasLeftWithANote)
{
    for (const bool mediaPlayer : {true, false}) {
        ui::useResumeStore(std::make_unique<ResumeStore>(storeFolder.filePath(QStringLiteral("p%1").arg(mediaPlayer))));
        Started first = start(mediaPlayer);
        EXPECT_EQ(first.start, mediaPlayer ? QStringLiteral("position=180") : QStringLiteral("150"));
        EXPECT_EQ(first.window->resumeNote(), nullptr); // the edition's offset is no resume
        first.playback->duration = 5400000;
        first.playback->position = 754000;
        QTest::mouseClick(first.window->findChild<QPushButton*>(QStringLiteral("cmdSMSClose")), Qt::LeftButton);
        flushDeletes();

        Started again = start(mediaPlayer);
        EXPECT_EQ(again.start, mediaPlayer ? QStringLiteral("position=754") : QStringLiteral("754"));
        ASSERT_NE(again.window->resumeNote(), nullptr);
        EXPECT_TRUE(again.window->resumeNote()->text().startsWith(QStringLiteral(u"從 12:34 繼續播放")));
        EXPECT_TRUE(again.window->resumeNote()->isVisible());
        // A click on the note starts over.
        again.playback->calls.clear();
        QTest::mouseClick(again.window->resumeNote(), Qt::LeftButton);
        EXPECT_EQ(again.playback->calls, QStringList{QStringLiteral("seek=0")});
        EXPECT_FALSE(again.window->resumeNote()->isVisible());
    }
}

TEST_F(ResumePlaybackTest, PositionsAreKeptWhilePlayingButNotBeforeTheMediaIsKnownNorAfterTheStop)
{
    Started first = start(true);
    first.playback->position = 0; // still loading: nothing known yet
    first.window->keepPosition();
    EXPECT_TRUE(ui::resumeStore().lessonProgress(part.student, part.lesson).isEmpty());
    first.playback->duration = 3600000;
    first.playback->position = 600000;
    first.window->keepPosition();
    EXPECT_EQ(ui::resumeStore().startPositionMs(part, 0), 600000);
    // Closing keeps the place before the player stops, not the stopped player's start.
    first.playback->position = 610000;
    QTest::mouseClick(first.window->findChild<QPushButton*>(QStringLiteral("cmdSMSClose")), Qt::LeftButton);
    EXPECT_EQ(ui::resumeStore().startPositionMs(part, 0), 610000);
    // Played into the last minute: next time from the start, not from the edition's offset.
    Started second = start(true);
    second.playback->duration = 3600000;
    second.playback->position = 3590000;
    second.window->keepPosition();
    second.window->unload();
    flushDeletes();
    EXPECT_EQ(start(true).start, QString());
}

// A file stands where the store's folder should be: nobody, an administrator neither, can save there.
TEST_F(ResumePlaybackTest, AStoreThatCannotBeSavedIsToldOnceAndPlayingGoesOn)
{
    const QString blocked = storeFolder.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocked + QStringLiteral("/positions.json");
    ui::useResumeStore(std::make_unique<ResumeStore>(path));
    doubles.boxes.expect(ui::placeNotKeptText(path), platform::BoxIcon::Information);
    EXPECT_TRUE(ui::placeNotKeptText(path).contains(QDir::toNativeSeparators(blocked)));

    // The first failed save is the close's: the student is told, and the window still closes.
    Started first = start(true);
    first.playback->duration = 3600000;
    first.playback->position = 600000;
    QTest::mouseClick(first.window->findChild<QPushButton*>(QStringLiteral("cmdSMSClose")), Qt::LeftButton);
    flushDeletes();
    QCoreApplication::processEvents();
    EXPECT_EQ(doubles.boxes.shown().size(), 1);
    EXPECT_EQ(forms.wmpPlayer(), nullptr);

    // Never again in the run, in either player; the places are still kept for the run.
    Started again = start(false);
    EXPECT_EQ(again.start, QStringLiteral("600"));
    again.playback->duration = 3600000;
    again.playback->position = 700000;
    again.window->keepPosition();
    QTest::mouseClick(again.window->findChild<QPushButton*>(QStringLiteral("cmdSMSClose")), Qt::LeftButton);
    flushDeletes();
    QCoreApplication::processEvents();
    EXPECT_EQ(doubles.boxes.shown().size(), 1);
    EXPECT_EQ(forms.flashPlayer(), nullptr);
    EXPECT_EQ(ui::resumeStore().startPositionMs(part, 0), 700000);
}

TEST_F(ResumePlaybackTest, TheBarsStopKeepsThePlaceAtOnceAndOnlyHomeStartsOver)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        ui::useResumeStore(std::make_unique<ResumeStore>(storeFolder.filePath(QStringLiteral("s%1").arg(mediaPlayer))));
        Started first = start(mediaPlayer);
        first.playback->duration = 5400000;
        first.playback->position = 754000;
        first.playback->stop();
        EXPECT_TRUE(first.playback->isPaused());
        EXPECT_EQ(ui::resumeStore().startPositionMs(part, -1), 754000); // kept before any timer
        first.window->unload();
        flushDeletes();

        Started again = start(mediaPlayer);
        EXPECT_EQ(again.start, mediaPlayer ? QStringLiteral("position=754") : QStringLiteral("754"));
        again.playback->duration = 5400000;
        QTest::keyClick(again.window, Qt::Key_Home);
        again.window->unload();
        flushDeletes();
        EXPECT_EQ(ui::resumeStore().startPositionMs(part, -1), 0);
    }
    // The Media Player's right-click 停止 is the same stop.
    Started menu = start(true);
    menu.playback->duration = 5400000;
    menu.playback->position = 812000;
    menu.window->findChild<QAction*>(QStringLiteral("mnuControlStop"))->trigger();
    EXPECT_TRUE(menu.playback->isPaused());
    EXPECT_EQ(ui::resumeStore().startPositionMs(part, -1), 812000);
}

} // namespace
