// Both real players against a media server that misbehaves on purpose: it drops and refuses for a
// while, sends a file shorter than its header says, or answers a web page where the video should be.
#include "ClipServer.h"
#include "RealPlayersFixture.h"
#include "net/CurlTransport.h"
#include "ui/playback/ConnectionNote.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/PlayerWindow.h"
#include "ui/playback/api/Playback.h"

#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qk;
using namespace qk::test;

namespace {

// The part every start plays, and the key under which the tests read and write resume positions
// and progress.
const PartKey part{QStringLiteral("123456"), QStringLiteral("G1;C2;F3"), QStringLiteral("clip.mp4")};

class PlaybackFaultsXvfbTest : public RealPlayersFixture {
protected:
    // One server for the whole suite, so ffmpeg encodes the clip only once; its outage deadline
    // lasts across tests, which is why the lasting-outage test clears it before replaying.
    static void SetUpTestSuite() { server = new ClipServer(); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        // Skips instead of failing when ffmpeg or the port could not be set up.
        if (!server->ready())
            GTEST_SKIP() << server->problem().toStdString();
        signIn(QStringLiteral("L059"));
        // The program looks at what the server sends over the real transport.
        forms.configure({&realContext, &players, [this] { ++helpShown; }});
    }

    // Plays the part from `address` in one player, played again from its place by the same address
    // when the window asks, as a click on its disk would; `nextParts` counts starts of a next part.
    ui::PlayerWindow* start(bool mediaPlayer, const QString& address)
    {
        if (mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, address, part);
        else
            ui::StartFlashPlayback(forms, address, part);
        ui::PlayerWindow* window = shown(mediaPlayer);
        if (window != nullptr) {
            // A replay goes back through start with the same address, so the new window gets its
            // replay and next-part callbacks again.
            window->setReplay([this, mediaPlayer, address] { start(mediaPlayer, address); });
            window->setNextPart([this] { ++nextParts; });
        }
        return window;
    }
    ui::PlayerWindow* shown(bool mediaPlayer) const
    {
        return mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                           : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
    }
    qint64 position(bool mediaPlayer) const
    {
        ui::PlayerWindow* window = shown(mediaPlayer);
        // Gives -1 with no window or no engine, so every wait for a positive position stays false
        // until playback exists.
        return window != nullptr && window->playback() != nullptr ? window->playback()->positionMs() : -1;
    }
    void closeAll()
    {
        forms.unloadAll();
        // Runs the pending deferred deletions, so the closed windows are gone before the next pass
        // opens new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static ClipServer* server;
    net::CurlTransport realHttp;
    // Declared after realHttp and before realContext, because each of these members holds
    // references to the one before it; reordering them would hand out references to members not
    // yet built.
    Services realServices{clock,           doubles.random,  boxes,           doubles.pointer,
                          doubles.process, doubles.windows, doubles.desktop, realHttp};
    AppContext realContext{state, deployment, realServices};
    int nextParts = 0;
};

ClipServer* PlaybackFaultsXvfbTest::server = nullptr;

// The paced route keeps only a few seconds buffered, so a 5 s outage cannot be hidden by the
// buffer. Getting 15 s past the drop shows playback recovered on its own, with no box, no help and
// no retry offer.
TEST_F(PlaybackFaultsXvfbTest, TheLessonPlaysOnAfterAFiveSecondOutage)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        ASSERT_NE(start(mediaPlayer, server->pacedUrl()), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return position(mediaPlayer) > 4000; }, patience));
        const qint64 atDrop = position(mediaPlayer);
        server->startOutage(5000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return position(mediaPlayer) > atDrop + 15000; }, 2 * patience))
            << "stopped at " << position(mediaPlayer);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).text.toStdString();
        EXPECT_EQ(helpShown, 0);
        const ui::ConnectionNote* note = shown(mediaPlayer)->connectionNote();
        EXPECT_TRUE(note == nullptr || !note->offersRetry());
        closeAll();
    }
}

TEST_F(PlaybackFaultsXvfbTest, ALastingOutageEndsWithTheConnectionMessageThePlaceKeptAndARetry)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        ASSERT_NE(start(mediaPlayer, server->pacedUrl()), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return position(mediaPlayer) > 4000; }, patience));
        const qint64 atDrop = position(mediaPlayer);
        // The 60 s outage is long enough that the player is expected to give up and offer a retry
        // while it lasts.
        server->startOutage(60000);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const ui::PlayerWindow* window = shown(mediaPlayer);
                return window != nullptr && window->connectionNote() != nullptr &&
                       window->connectionNote()->offersRetry();
            },
            2 * patience));
        EXPECT_TRUE(
            shown(mediaPlayer)->connectionNote()->text()->text().startsWith(QStringLiteral(u"與影片伺服器的連線中斷")));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).text.toStdString();
        EXPECT_EQ(helpShown, 0);
        // The place kept is where the picture was when the connection went, give or take what was buffered.
        const qint64 kept = ui::resumeStore().startPositionMs(part, 0);
        EXPECT_GE(kept, atDrop);
        // For example, a drop at 5,000 ms allows a kept place from 5,000 up to, but not including,
        // 35,000 ms.
        EXPECT_LT(kept, atDrop + 30000);
        // Ends the outage before R, so the replay can load the clip again.
        server->startOutage(0);
        // R plays on from the place.
        QTest::keyClick(shown(mediaPlayer), Qt::Key_R);
        ASSERT_TRUE(QTest::qWaitFor([&] { return position(mediaPlayer) > kept + 2000; }, patience));
        closeAll();
    }
}

TEST_F(PlaybackFaultsXvfbTest, ACutFileIsReportedEndedEarlyNotWatchedAndTheNextPartWaits)
{
    // 200,000 ms times 0.4 gives 80,000 ms, the time where the data ends if the bytes are spread
    // evenly over the clip.
    const qint64 cutAtMs = static_cast<qint64>(200000 * ClipServer::shortFraction);
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        boxes.shown.clear();
        // The student left the part a little before where its data ends.
        ui::resumeStore().record(part, cutAtMs - 12000, 200000);
        ASSERT_NE(start(mediaPlayer, server->shortUrl()), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }, 2 * patience));
        const QString told = boxes.shown.first().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral(u"影片在 "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(u"提前結束"))) << told.toStdString();
        EXPECT_EQ(nextParts, 0);
        ui::PlayerWindow* window = shown(mediaPlayer);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->nextPartNote() == nullptr || !window->nextPartNote()->isVisible());
        // Kept where the data ended, and never counted as watched to the end.
        const qint64 kept = ui::resumeStore().startPositionMs(part, 0);
        // With the cut at 80,000 ms, the kept place must lie between 60,000 and 85,000 ms.
        EXPECT_GT(kept, cutAtMs - 20000);
        EXPECT_LT(kept, cutAtMs + 5000);
        for (const PartProgress& progress : ui::resumeStore().lessonProgress(part.student, part.lesson))
            EXPECT_LT(progress.positionMs, progress.durationMs - ResumeStore::finishedWithinMs);
        closeAll();
    }
}

TEST_F(PlaybackFaultsXvfbTest, AMaintenancePageIsSaidToBeOneAndNeverSendsToTheCodecHelp)
{
    const QString expected = QStringLiteral(u"影片伺服器傳回的不是影片，可能正在維護，請稍後再試");
    ASSERT_NE(start(true, server->pageUrl()), nullptr);
    // The Media Player is expected to close its window and show a box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty() && forms.wmpPlayer() == nullptr; }, patience));
    EXPECT_TRUE(boxes.shown.first().text.startsWith(expected)) << boxes.shown.first().text.toStdString();
    EXPECT_EQ(helpShown, 0);

    // The second player is expected to keep its window and show the same message in its own label
    // instead.
    ASSERT_NE(start(false, server->pageUrl()), nullptr);
    QLabel* message = forms.flashPlayer()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return message->isVisible() && message->text().startsWith(expected); }, patience))
        << message->text().toStdString();
    EXPECT_EQ(helpShown, 0);
}

} // namespace
