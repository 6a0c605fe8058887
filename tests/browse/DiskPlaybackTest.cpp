#include "BrowseFixture.h"

#include "platform/MousePointer.h"
#include "platform/WaitOffThread.h"
#include "playback/FakePlayers.h"
#include "ui/CloseOnTermination.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/ClassPanelWeekLabel.h"
#include "ui/main/DiskPlayback.h"
#include "ui/playback/ConnectionNote.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PictureWatermark.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/playback/PlayerWindow.h"
#include "ui/playback/ReconnectPolicy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <future>

namespace qk::test {
namespace {

// md5("1234" "7654321" "5678" "12345.mp4" "4711"), computed with md5sum.
const QString kToken = u"token=7654321-aae19e9cf0eee79bcdec7bf15ab8688a-4711"_q;

// The disk panel of an opened lesson of class "G1;C7;G01", with the players replaced by fakes.
class DiskPlaybackTest : public BrowseFixture {
protected:
    void SetUp() override
    {
        BrowseFixture::SetUp();
        deployment.playbackToken1 = u"1234"_q;
        deployment.playbackToken2 = u"5678"_q;
        doubles.clock.setAutoStep(0.005); // the player start's short wait ends on the fake clock
        forms.configure({&context, &players, [] {}});
        ui::useResumeStore(std::make_unique<ResumeStore>(storeFolder.filePath(u"positions.json"_q)));
        playback = std::make_unique<ui::DiskPlayback>(*window, *sessionEnd);

        window->fields().fillingClassList = true;
        panel().cmbClass()->addItem(u"高二數學"_q);
        panel().cmbClass()->setCurrentIndex(0);
        window->fields().fillingClassList = false;
        selectClass(u"G1;C7;G01"_q, u"高二數學"_q);
        for (int k = 0; k < ui::DiskPanel::kDiskCount; ++k) { // as opening a lesson leaves them
            disks().imgDisk(k)->hide();
            disks().lblDisk(k)->hide();
        }
        setDisk(2, u"12345.mp4"_q);
    }

    void TearDown() override
    {
        forms.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        playback.reset();
    }

    void showDiskPanel()
    {
        panel().hide();
        disks().show();
        window->show();
    }

    // Plays the first disk from `fromMs` to `positionMs` of an hour-long part, a picture a second,
    // and closes the player there.
    void playFirstDiskAndCloseAt(qint64 positionMs, qint64 fromMs = 0)
    {
        showDiskPanel();
        doubles.random.setFallback(0.0047115);
        playback->imgDisk_Click(2);
        FakePlayback& played = players.lastMediaPlayer->fakePlayback;
        played.duration = 3600000;
        playOn(played, fromMs, positionMs);
        forms.wmpPlayer()->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void playOn(FakePlayback& played, qint64 fromMs, qint64 toMs)
    {
        for (qint64 ms = fromMs; ms < toMs; ms += 1000)
            emit played.positionChanged(ms);
        played.position = toMs;
        emit played.positionChanged(toMs);
    }

    QLabel* watchedMark(int row) { return panel().findChild<QLabel*>(ui::watchedMarkName(row)); }

    // The pause before the try the player window waits for, on the program's clock, then the try.
    void waitOutTheTry(ui::PlayerWindow* window)
    {
        ASSERT_NE(window, nullptr);
        const int number = window->reconnectWaitedFor();
        ASSERT_GT(number, 0);
        doubles.clock.advance(ui::ReconnectPolicy::pauseBeforeTryMs(number) / 1000.0);
        window->reconnectTick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir storeFolder;
    FakePlayerFactory players;
    std::unique_ptr<ui::DiskPlayback> playback;
};

TEST_F(DiskPlaybackTest, ADiskClickSignsItsAddressAndStartsTheChosenPlayer)
{
    const QString address = u"http://media.invalid/LocalUser/L059/G01/12345.mp4?"_q + kToken;
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        showDiskPanel();
        openAs(u"C7"_q, u"M3"_q, u"第3週 指數律"_q);
        QTest::mouseClick(mediaPlayer ? disks().lblWMP() : disks().lblFlash(), Qt::LeftButton);
        doubles.random.script({0.0047115});
        // The picture and its caption start the same disk.
        QTest::mouseClick(mediaPlayer ? static_cast<QWidget*>(disks().imgDisk(2)) : disks().lblDisk(2), Qt::LeftButton);

        if (mediaPlayer) {
            ASSERT_EQ(players.mediaPlayersCreated, 1);
            EXPECT_EQ(players.lastMediaPlayer->URL(), address);
            EXPECT_EQ(players.flashesCreated, 0);
        } else {
            ASSERT_EQ(players.flashesCreated, 1);
            ASSERT_EQ(players.lastFlash->requests.size(), 1);
            EXPECT_EQ(players.lastFlash->requests.last().address, address);
            EXPECT_EQ(players.lastFlash->requests.last().startMs, 0);
        }
        // Screen readers and the window list name the player by the lesson and the part.
        QWidget* player = mediaPlayer ? static_cast<QWidget*>(forms.wmpPlayer()) : forms.flashPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->windowTitle().startsWith(u"第3週 指數律 - 第 "_q)) << player->windowTitle().toStdString();
        const ui::PictureWatermark* watermark = static_cast<ui::PlayerWindow*>(player)->watermark();
        ASSERT_NE(watermark, nullptr);
        EXPECT_FALSE(watermark->isHidden());
        EXPECT_TRUE(sessionEnd->videoOpened());
        EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
        EXPECT_TRUE(doubles.http.requests().isEmpty());
        forms.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A student on the keyboard starts the focused disk with Enter or Space, as with a click.
TEST_F(DiskPlaybackTest, TheFocusedDiskStartsWithEnterOrSpace)
{
    showDiskPanel();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        disks().imgDisk(2)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), disks().imgDisk(2));
        QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_NE(forms.wmpPlayer(), nullptr);
        EXPECT_TRUE(players.lastMediaPlayer->URL().contains(u"12345.mp4"_q));
        forms.wmpPlayer()->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Closing the player gives the keyboard back to the disk of the part that played last: the next
// part's, once the first one ended and the next one started by itself.
TEST_F(DiskPlaybackTest, AfterThePlayerClosesTheFocusIsOnThePartThatPlayedLast)
{
    setDisk(4, u"22222.mp4"_q);
    showDiskPanel();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    disks().imgDisk(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(disks().imgDisk(2), Qt::Key_Return);
    ui::PlayerWindow* first = forms.wmpPlayer();
    ASSERT_NE(first, nullptr);
    emit players.lastMediaPlayer->fakePlayback.ended();
    for (int tick = 0; tick < 5; ++tick)
        first->countdownTick();
    ASSERT_EQ(players.mediaPlayersCreated, 2);
    ASSERT_TRUE(players.lastMediaPlayer->URL().contains(u"22222.mp4"_q));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    forms.wmpPlayer()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(forms.wmpPlayer(), nullptr);
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(QApplication::focusWidget(), disks().imgDisk(4))
        << "at " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
}

// Space, delivered when the event loop gets to it to whatever has the keyboard then, as the window
// system delivers a key pressed while the program was busy.
class QueuedSpace final : public QObject {
public:
    static void post() { QCoreApplication::postEvent(instance(), new QEvent(QEvent::User)); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (QWidget* focus = QApplication::focusWidget()) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, u" "_q);
                QCoreApplication::sendEvent(focus, &key);
            }
        }
        return true;
    }

private:
    static QueuedSpace* instance()
    {
        static QueuedSpace queued;
        return &queued;
    }
};

// A Space pressed while the disk starts is dropped, as a wait drops it: handed over by the event
// loop once the start is done, it would reach the new player window and pause the part before its
// first picture. Keys after that work.
TEST_F(DiskPlaybackTest, InputMadeWhileADiskStartsIsDropped)
{
    showDiskPanel();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    disks().imgDisk(2)->setFocus(Qt::TabFocusReason);
    players.whileStarting = [](QWidget*) { QueuedSpace::post(); };
    // The click is handled inside the program's event loop, which delivers what was queued during
    // the start once the handler returns.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { QTest::keyClick(disks().imgDisk(2), Qt::Key_Space); });
    QTimer settled;
    settled.setInterval(0);
    int turnsAfter = 0;
    QObject::connect(&settled, &QTimer::timeout, &loop, [&] {
        // A few turns past the end of the drop, so that a key let through has arrived.
        if (players.mediaPlayersCreated > 0 && !DroppingInput() && ++turnsAfter > 3)
            loop.quit();
    });
    settled.start();
    loop.exec();
    players.whileStarting = {};

    ASSERT_NE(forms.wmpPlayer(), nullptr);
    FakePlayback& played = players.lastMediaPlayer->fakePlayback;
    EXPECT_FALSE(played.calls.contains(u"pause"_q)) << "the key from the start paused the part";
    EXPECT_EQ(players.mediaPlayersCreated, 1);
    played.calls.clear();
    QTest::keyClick(forms.wmpPlayer(), Qt::Key_Space);
    EXPECT_EQ(played.calls, QStringList{u"pause"_q});
}

TEST_F(DiskPlaybackTest, TheTwoCaptionsChooseThePlayer)
{
    showDiskPanel();
    QTest::mouseClick(disks().lblFlash(), Qt::LeftButton);
    EXPECT_TRUE(disks().optFlash()->isChecked());
    EXPECT_FALSE(disks().optWMP()->isChecked());
    QTest::mouseClick(disks().lblWMP(), Qt::LeftButton);
    EXPECT_TRUE(disks().optWMP()->isChecked());
    EXPECT_FALSE(disks().optFlash()->isChecked());
    EXPECT_EQ(players.mediaPlayersCreated + players.flashesCreated, 0);
}

TEST_F(DiskPlaybackTest, AClickWithNoClassSelectedPlaysWithoutAFolder)
{
    state.session.opened->inClass = {};
    showDiskPanel();
    doubles.random.script({0.0047115});
    playback->imgDisk_Click(2);
    EXPECT_EQ(players.lastMediaPlayer->URL(), u"http://media.invalid/LocalUser/L059/12345.mp4?"_q + kToken);
    EXPECT_EQ(players.mediaPlayersCreated, 1);
}

TEST_F(DiskPlaybackTest, VideoCheckAsksForTheShownDisksWhileThePanelIsStillHidden)
{
    state.custCode = u"L028"_q;
    state.edition.mkvFallback = true;
    setDisk(0, u"101.mp4"_q);
    ASSERT_TRUE(disks().isHidden());
    doubles.random.setFallback(0.0000075);
    doubles.http.replyNext(u"0"_q, u"http://media.invalid/CheckFile.aspx?ID=101&key=7&Cust=L028&GroupID=G01"_q);
    doubles.http.replyNext(u"1"_q, u"http://media.invalid/CheckFile.aspx?ID=101.mkv&key=7&Cust=L028"_q);
    doubles.http.replyNext(u"0"_q, u"http://media.invalid/CheckFile.aspx?ID=12345&key=7&Cust=L028&GroupID=G01"_q);
    doubles.http.replyNext(u"0"_q, u"http://media.invalid/CheckFile.aspx?ID=12345.mkv&key=7&Cust=L028"_q);

    EXPECT_TRUE(playback->CheckLessonVideos());
    EXPECT_EQ(doubles.http.requests().size(), 4);
    EXPECT_EQ(state.session.opened->diskInSlot(0)->fileName, u"101.mkv"_q);
    EXPECT_EQ(state.session.opened->diskInSlot(2)->fileName, u"12345.mp4"_q);
}

TEST_F(DiskPlaybackTest, AtAPartsEndTheNextShownDiskPlaysAfterACountdownThatCanBeCancelled)
{
    // Disks 2, 4 and 7 are the lesson's parts.
    setDisk(4, u"22222.mp4"_q);
    setDisk(7, u"33333.mp4"_q);
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    const auto playing = [this] { return players.lastMediaPlayer->URL().section(u'?', 0, 0).section(u'/', -1); };

    playback->imgDisk_Click(2);
    ui::PlayerWindow* first = forms.wmpPlayer();
    EXPECT_TRUE(players.lastMediaPlayer->fakePlayback.hasNextPart());
    emit players.lastMediaPlayer->fakePlayback.ended();
    ASSERT_NE(first->nextPartNote(), nullptr);
    EXPECT_TRUE(first->nextPartNote()->isVisible());
    EXPECT_TRUE(first->nextPartNote()->text().startsWith(u"下一片 5…"_q));
    for (int i = 0; i < 4; ++i)
        first->countdownTick();
    EXPECT_TRUE(first->nextPartNote()->text().startsWith(u"下一片 1…"_q));
    EXPECT_EQ(playing(), u"12345.mp4"_q);
    first->countdownTick();
    EXPECT_EQ(players.mediaPlayersCreated, 2);
    EXPECT_EQ(playing(), u"22222.mp4"_q); // through a disk click: a freshly signed address
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Escape cancels, and so does a click on the note; playing the part again or seeking back in it
    // means the student stays with it.
    enum class Way { Escape, ClickOnNote, Space, Left };
    for (const Way way : {Way::Escape, Way::ClickOnNote, Way::Space, Way::Left}) {
        ui::PlayerWindow* second = forms.wmpPlayer();
        FakePlayback& part = players.lastMediaPlayer->fakePlayback;
        part.duration = 60000;
        part.position = 60000;
        part.setPaused(true);
        emit part.ended();
        ASSERT_GT(second->countdownLeft(), 0);
        if (way == Way::Escape)
            QTest::keyClick(second, Qt::Key_Escape);
        else if (way == Way::ClickOnNote)
            QTest::mouseClick(second->nextPartNote(), Qt::LeftButton);
        else
            QTest::keyClick(second, way == Way::Space ? Qt::Key_Space : Qt::Key_Left);
        EXPECT_EQ(second->countdownLeft(), 0);
        EXPECT_FALSE(second->nextPartNote()->isVisible());
        second->countdownTick();
        EXPECT_EQ(players.mediaPlayersCreated, 2);
    }

    // The transport bar's button plays the next part at once; at the last part nothing follows.
    emit players.lastMediaPlayer->fakePlayback.nextPartRequested();
    QCoreApplication::sendPostedEvents(); // the request is queued, out of the button's own click
    EXPECT_EQ(playing(), u"33333.mp4"_q);
    EXPECT_FALSE(players.lastMediaPlayer->fakePlayback.hasNextPart());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit players.lastMediaPlayer->fakePlayback.ended();
    EXPECT_EQ(forms.wmpPlayer()->nextPartNote(), nullptr);
    emit players.lastMediaPlayer->fakePlayback.nextPartRequested();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(players.mediaPlayersCreated, 3);
}

TEST_F(DiskPlaybackTest, TheNextPartAndAReplayStayWithTheLessonPlayedWhenAnotherIsOpenedMeanwhile)
{
    setDisk(4, u"22222.mp4"_q);
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    const auto playing = [this] { return players.lastMediaPlayer->URL().section(u'?', 0, 0).section(u'/', -1); };
    playback->imgDisk_Click(2);
    ASSERT_EQ(playing(), u"12345.mp4"_q);

    // The player is not modal: the student opens another lesson in the main window.
    state.session.opened.reset();
    setDisk(2, u"OTHER1.mp4"_q);
    setDisk(4, u"OTHER2.mp4"_q);

    FakeMediaPlayer& first = *players.lastMediaPlayer;
    first.fakePlayback.duration = 3600000;
    emit first.fakePlayback.positionChanged(600000);
    first.raiseErrors({u"網路連線發生錯誤"_q});
    waitOutTheTry(forms.wmpPlayer());
    EXPECT_EQ(playing(), u"12345.mp4"_q); // the dropped part again

    emit players.lastMediaPlayer->fakePlayback.nextPartRequested();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(playing(), u"22222.mp4"_q); // and its lesson's next part
}

TEST_F(DiskPlaybackTest, TheNextPartAskedForDuringAServerWaitStartsOnlyAfterTheWait)
{
    setDisk(4, u"22222.mp4"_q);
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    playback->imgDisk_Click(2);
    ui::PlayerWindow* first = forms.wmpPlayer();

    // From the waiting worker, as a player's own thread would: a call run on the application's
    // thread, which returns once it has run there, still inside the wait.
    const auto runThere = [first](const std::function<void()>& call) {
        std::promise<void> done;
        QMetaObject::invokeMethod(
            first,
            [&] {
                call();
                done.set_value();
            },
            Qt::QueuedConnection);
        done.get_future().wait();
    };
    int createdDuringWait = -1;
    qk::RunOffThread([&] {
        runThere([&] { emit players.lastMediaPlayer->fakePlayback.nextPartRequested(); });
        // A few more turns of the waiting loop, so that whatever the emission queued has had its
        // chance to run inside the wait.
        for (int turn = 0; turn < 3; ++turn)
            runThere([] {});
        runThere([&] { createdDuringWait = players.mediaPlayersCreated; });
    });
    EXPECT_EQ(createdDuringWait, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(players.mediaPlayersCreated, 2);
}

TEST_F(DiskPlaybackTest, AConnectionLostBeforeThePartsEndIsTriedAfterGrowingPausesThenSaidOnThePictureWithARetry)
{
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    playback->imgDisk_Click(2);
    FakeMediaPlayer& first = *players.lastMediaPlayer;
    first.fakePlayback.duration = 3600000;
    playOn(first.fakePlayback, 600000, 603000);
    first.raiseErrors({u"網路連線發生錯誤"_q});
    for (int number = 1; number <= ui::ReconnectPolicy::maxReconnects; ++number) {
        SCOPED_TRACE(number);
        ui::PlayerWindow* window = forms.wmpPlayer();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->reconnectWaitedFor(), number);
        ASSERT_NE(window->connectionNote(), nullptr);
        EXPECT_TRUE(window->connectionNote()->isVisible());
        EXPECT_EQ(window->connectionNote()->text()->text(), u"連線中斷，正在重新連線（第 %1 次）…"_q.arg(number));
        // Not before its pause is over.
        doubles.clock.advance(ui::ReconnectPolicy::pauseBeforeTryMs(number) / 1000.0 - 0.1);
        window->reconnectTick();
        EXPECT_EQ(players.mediaPlayersCreated, number);
        doubles.clock.advance(0.2);
        window->reconnectTick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(players.mediaPlayersCreated, number + 1);
        // A new signed address, from the place the connection was lost; the picture says which try it is.
        EXPECT_TRUE(players.lastMediaPlayer->calls.contains(u"position=603"_q));
        ASSERT_NE(forms.wmpPlayer()->connectionNote(), nullptr);
        EXPECT_TRUE(forms.wmpPlayer()->connectionNote()->isVisible());
        // The server is still away: the new window fails before it plays, and is tried again all the same.
        players.lastMediaPlayer->raiseFault(ui::PlaybackFault::Unreachable, u"Service Unavailable"_q);
    }
    // After the last try: the connection message with the place, and a retry; no box, no codec help.
    ui::PlayerWindow* window = forms.wmpPlayer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->reconnectWaitedFor(), 0);
    ASSERT_TRUE(window->connectionNote()->offersRetry());
    const QString lost = window->connectionNote()->text()->text();
    EXPECT_TRUE(lost.startsWith(u"與影片伺服器的連線中斷"_q)) << lost.toStdString();
    EXPECT_TRUE(lost.contains(u"10:03"_q)) << lost.toStdString();
    EXPECT_EQ(window->connectionNote()->retryButton()->accessibleName(), u"重試"_q);
    EXPECT_TRUE(doubles.boxes.shown().isEmpty());
    EXPECT_EQ(players.mediaPlayersCreated, ui::ReconnectPolicy::maxReconnects + 1);

    // Enter retries from the place, as the button does.
    QTest::keyClick(window, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(players.mediaPlayersCreated, ui::ReconnectPolicy::maxReconnects + 2);
    EXPECT_TRUE(players.lastMediaPlayer->calls.contains(u"position=603"_q));

    // A failure before a part ever played is the usual error path at once.
    forms.unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    playback->imgDisk_Click(2);
    doubles.http.failNext(u"回覆超過上限"_q, u"http://media.invalid/LocalUser/"_q);
    doubles.boxes.expect(u"無法開啟影片檔"_q, platform::BoxIcon::None, platform::BoxButtons::OkDiagnose);
    players.lastMediaPlayer->raiseErrors({u"無法開啟影片檔"_q});
    EXPECT_EQ(doubles.boxes.pending(), 0);
    EXPECT_EQ(players.mediaPlayersCreated, ui::ReconnectPolicy::maxReconnects + 3);
}

TEST_F(DiskPlaybackTest, ATryThatPlaysTenSecondsStartsTheCountAfresh)
{
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    playback->imgDisk_Click(2);
    players.lastMediaPlayer->fakePlayback.duration = 3600000;
    playOn(players.lastMediaPlayer->fakePlayback, 600000, 603000);
    // Four drops in a row, each try playing only a few seconds.
    for (int drop = 1; drop <= 4; ++drop) {
        players.lastMediaPlayer->raiseErrors({u"網路連線發生錯誤"_q});
        waitOutTheTry(forms.wmpPlayer());
        players.lastMediaPlayer->fakePlayback.duration = 3600000;
        playOn(players.lastMediaPlayer->fakePlayback, 603000, 603000 + drop * 1000);
    }
    // A leap to the end is no playing: the count goes on.
    emit players.lastMediaPlayer->fakePlayback.positionChanged(3600000);
    players.lastMediaPlayer->raiseErrors({u"網路連線發生錯誤"_q});
    EXPECT_EQ(forms.wmpPlayer()->reconnectWaitedFor(), 5);
    waitOutTheTry(forms.wmpPlayer());
    // The last try plays on for ten seconds: the next drop is the first of a new count.
    players.lastMediaPlayer->fakePlayback.duration = 3600000;
    playOn(players.lastMediaPlayer->fakePlayback, 607000, 617000);
    players.lastMediaPlayer->raiseErrors({u"網路連線發生錯誤"_q});
    EXPECT_EQ(forms.wmpPlayer()->reconnectWaitedFor(), 1);
}

TEST_F(DiskPlaybackTest, DataThatEndsBeforeThePartIsAnEarlyEndHoweverTheEngineWordsIt)
{
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    playback->imgDisk_Click(2);
    players.lastMediaPlayer->fakePlayback.duration = 3600000;
    playOn(players.lastMediaPlayer->fakePlayback, 1190000, 1200000);
    players.lastMediaPlayer->raiseFault(ui::PlaybackFault::Damaged, u"This file is incomplete and cannot be played."_q);
    // Tried again from where the data ended, and no box yet.
    EXPECT_EQ(forms.wmpPlayer()->reconnectWaitedFor(), 1);
    EXPECT_TRUE(doubles.boxes.shown().isEmpty());
    waitOutTheTry(forms.wmpPlayer());
    EXPECT_TRUE(players.lastMediaPlayer->calls.contains(u"position=1200"_q));
}

TEST_F(DiskPlaybackTest, DropsFarApartAreEachTriedAgainAndOneInTheLastMinuteGoesOnFromThere)
{
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    playback->imgDisk_Click(2);
    const auto dropAt = [this](qint64 ms) {
        FakeMediaPlayer& player = *players.lastMediaPlayer;
        player.fakePlayback.duration = 3600000;
        playOn(player.fakePlayback, ms - 11000, ms); // the picture plays on up to the drop
        player.raiseErrors({u"網路連線發生錯誤"_q});
        waitOutTheTry(forms.wmpPlayer());
    };
    // Five drops, each after ten minutes of good playing: the limit is for drops in a row.
    for (int drop = 1; drop <= 5; ++drop) {
        SCOPED_TRACE(drop);
        dropAt(drop * 600000);
        EXPECT_EQ(players.mediaPlayersCreated, drop + 1);
        EXPECT_TRUE(players.lastMediaPlayer->calls.contains(u"position=%1"_q.arg(drop * 600)));
    }
    // In the part's last minute the replay goes on from the place, not from the start.
    dropAt(3570000);
    EXPECT_EQ(players.mediaPlayersCreated, 7);
    EXPECT_TRUE(players.lastMediaPlayer->calls.contains(u"position=3570"_q));
    EXPECT_EQ(doubles.boxes.pending(), 0);
}

TEST_F(DiskPlaybackTest, AnEarlyEndIsTriedAgainFromThePlaceThenReportedInEitherPlayerAndTheNextPartWaits)
{
    // A lost connection or a short file: the engine says the part ended, twenty minutes into an hour.
    setDisk(4, u"22222.mp4"_q);
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        ui::useResumeStore(std::make_unique<ResumeStore>(storeFolder.filePath(u"early%1.json"_q.arg(mediaPlayer))));
        showDiskPanel();
        QTest::mouseClick(mediaPlayer ? disks().lblWMP() : disks().lblFlash(), Qt::LeftButton);
        doubles.random.setFallback(0.0047115);
        const int before = players.mediaPlayersCreated + players.flashesCreated;
        playback->imgDisk_Click(2);
        const auto played = [&]() -> FakePlayback& {
            return mediaPlayer ? players.lastMediaPlayer->fakePlayback : players.lastFlash->fakePlayback;
        };
        const auto startedAt = [&] {
            const FakePlayer& player = mediaPlayer ? *players.lastMediaPlayer : *players.lastFlash;
            return player.requests.value(0).startMs;
        };
        const int last = ui::ReconnectPolicy::maxReconnects + 1;
        for (int end = 1; end <= last; ++end) {
            SCOPED_TRACE(end);
            FakePlayback& part = played();
            part.duration = 3600000;
            playOn(part, 1190000, 1200000);
            if (end == last)
                doubles.boxes.expect(u"影片在 20:00 提前結束，影片檔可能不完整或已損壞。\n"
                                     u"已記下這個位置，下次開啟會從這裡繼續。"_q,
                                     platform::BoxIcon::Error);
            emit part.ended();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ui::PlayerWindow* window = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                                   : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
            ASSERT_NE(window, nullptr);
            if (end < last)
                waitOutTheTry(window);
            window = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                 : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
            // Never the next part, and never a countdown to it.
            EXPECT_TRUE(window->nextPartNote() == nullptr || !window->nextPartNote()->isVisible());
            EXPECT_EQ(players.mediaPlayersCreated + players.flashesCreated,
                      before + 1 + qMin(end, ui::ReconnectPolicy::maxReconnects));
            EXPECT_EQ(startedAt(), 1200000);
        }
        EXPECT_EQ(doubles.boxes.pending(), 0);
        EXPECT_EQ(
            ui::resumeStore().startPositionMs({state.stuSN, state.session.opened->resumeKey(), u"12345.mp4"_q}, 0),
            1200000);
        // After the message the engine's idea of its place is not kept over the student's.
        played().position = 0;
        (mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer()) : forms.flashPlayer())->keepPosition();
        EXPECT_EQ(
            ui::resumeStore().startPositionMs({state.stuSN, state.session.opened->resumeKey(), u"12345.mp4"_q}, 0),
            1200000);
        forms.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DiskPlaybackTest, AWaitShowsASpinnerAndAStallOffersARetryFromTheSamePlace)
{
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    playback->imgDisk_Click(2);
    ui::PlayerWindow* first = forms.wmpPlayer();
    FakePlayback& waiting = players.lastMediaPlayer->fakePlayback;
    waiting.duration = 3600000;
    emit waiting.positionChanged(300000);
    emit waiting.waitingChanged(true);
    ASSERT_NE(first->waitNote(), nullptr);
    EXPECT_TRUE(first->waitNote()->isVisible());
    EXPECT_TRUE(first->waitNote()->text().endsWith(u"影片載入中…"_q));
    emit waiting.waitingChanged(false);
    EXPECT_FALSE(first->waitNote()->isVisible());
    QTest::mouseClick(first->waitNote(), Qt::LeftButton); // nothing to retry while it plays
    EXPECT_EQ(players.mediaPlayersCreated, 1);

    emit waiting.waitingChanged(true);
    first->stallTimeout();
    EXPECT_TRUE(first->waitNote()->text().contains(u"20 秒"_q));
    QTest::mouseClick(first->waitNote(), Qt::LeftButton);
    EXPECT_EQ(players.mediaPlayersCreated, 2);
    EXPECT_TRUE(players.lastMediaPlayer->calls.contains(u"position=300"_q));
}

// Two lessons of one class may carry the same title: each is known by its identifiers and resumes
// its own place.
TEST_F(DiskPlaybackTest, LessonsWithTheSameTitleEachResumeTheirOwnPlace)
{
    showLessons({u"複習週,C7,M1,2"_q, u"複習週,C7,M2,2"_q});
    const auto open = [this](int row) {
        panel().show();
        disks().hide();
        doubles.http.replyNext(u"<br/><br/>1,12345,第一片"_q, kSchool + u"/MovieList.aspx"_q);
        doubles.http.replyNext(u"1"_q, kMedia + u"/KeepSession.aspx"_q);
        doubles.http.replyNext(u"0"_q, kSchool + u"/CheckPoint.aspx"_q);
        doubles.http.replyNext(u"OK"_q, kSchool + u"/SaveStuLogin.aspx"_q);
        doubles.http.replyNext(u"OK"_q, kMedia + u"/SaveStuLogin.aspx"_q);
        doubles.boxes.expect(u"補這堂課不扣點，確定要補課?"_q, platform::BoxIcon::Question,
                             platform::BoxButtons::OkCancel, platform::BoxAnswer::Ok);
        opener->lblGoSee_Click(row);
        ASSERT_FALSE(disks().isHidden());
    };
    const auto startOf = [this](const QString& movieId) {
        return ui::resumeStore().startPositionMs({state.stuSN, lessonKey(u"C7"_q, movieId), u"12345.mp4"_q}, 0);
    };

    open(1);
    playFirstDiskAndCloseAt(600000);
    EXPECT_EQ(startOf(u"M2"_q), 600000);
    EXPECT_EQ(startOf(u"M1"_q), 0);

    open(0);
    playFirstDiskAndCloseAt(120000);
    EXPECT_EQ(startOf(u"M1"_q), 120000);
    EXPECT_EQ(startOf(u"M2"_q), 600000);

    // Opened again, the second lesson starts where it was left.
    open(1);
    showDiskPanel();
    playback->imgDisk_Click(2);
    EXPECT_TRUE(players.lastMediaPlayer->calls.contains(u"position=600"_q));
}

TEST_F(DiskPlaybackTest, APlayedLessonIsMarkedInTheGridWithTheFurthestPointAndKeepsItsStatus)
{
    showLessons({u"第一週,C7,M1,2"_q, u"第二週,C7,M2,2"_q, u"第三週,C7,M3,1"_q});
    openAs(u"C7"_q, u"M1"_q, u"第一週"_q); // as opening the first lesson leaves it
    playFirstDiskAndCloseAt(754000);

    for (const QString& student : {state.stuSN, u"7654322"_q}) {
        state.stuSN = student;
        grid->ShowLessonPage(1);
        const bool own = student == u"7654321"_q;
        ASSERT_EQ(watchedMark(0) != nullptr && !watchedMark(0)->isHidden(), own) << student.toStdString();
        if (own) {
            EXPECT_EQ(watchedMark(0)->text(), u"✔ 第3片 12:34"_q); // disk 2 is the third
        }
        EXPECT_TRUE(watchedMark(1) == nullptr || watchedMark(1)->isHidden());
        // The row's own status and watch button are as before.
        EXPECT_FALSE(panel().row(0).lblGoSee->isHidden());
        EXPECT_FALSE(panel().row(2).lblCannot->isHidden());
        EXPECT_TRUE(panel().row(0).lblCannot->isHidden());
    }

    // A grid emptied for another class or another student keeps no mark of this one.
    state.stuSN = u"7654321"_q;
    grid->ShowLessonPage(1);
    ASSERT_FALSE(watchedMark(0)->isHidden());
    window->ClearLessonGrid();
    EXPECT_TRUE(watchedMark(0)->isHidden());
}

TEST_F(DiskPlaybackTest, TheWatchedMarkCountsOnlyWhatPlayedAndSaysWhenEveryPartIsWatched)
{
    showLessons({u"第一週,C7,M1,2"_q});
    openAs(u"C7"_q, u"M1"_q, u"第一週"_q);
    setDisk(4, u"22222.mp4"_q);
    const PartKey second{state.stuSN, lessonKey(u"C7"_q, u"M1"_q), u"22222.mp4"_q};

    // Twenty seconds played, then End: the last ten seconds play, yet the part is not watched to its end.
    showDiskPanel();
    doubles.random.setFallback(0.0047115);
    playback->imgDisk_Click(2);
    FakePlayback* played = &players.lastMediaPlayer->fakePlayback;
    played->duration = 3600000;
    playOn(*played, 0, 20000);
    playOn(*played, 3590000, 3600000);
    forms.wmpPlayer()->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->ShowLessonPage(1);
    ASSERT_NE(watchedMark(0), nullptr);
    EXPECT_EQ(watchedMark(0)->text(), u"✔ 第3片 0:20"_q);
    // Where the student stayed after a seek counts.
    playback->imgDisk_Click(2);
    played = &players.lastMediaPlayer->fakePlayback;
    played->duration = 3600000;
    playOn(*played, 1800000, 1830000);
    forms.wmpPlayer()->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->ShowLessonPage(1);
    EXPECT_EQ(watchedMark(0)->text(), u"✔ 第3片 30:30"_q);

    // The third part played to its end, the fifth begun: the mark names the fifth.
    playback->imgDisk_Click(2);
    played = &players.lastMediaPlayer->fakePlayback;
    played->duration = 3600000;
    playOn(*played, 1830000, 3600000);
    emit played->nextPartRequested();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    played = &players.lastMediaPlayer->fakePlayback;
    played->duration = 1800000;
    playOn(*played, 0, 754000);
    forms.wmpPlayer()->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->ShowLessonPage(1);
    EXPECT_EQ(watchedMark(0)->text(), u"✔ 第5片 12:34"_q);
    EXPECT_EQ(ui::resumeStore().lessonProgress(second.student, second.lesson).size(), 2);

    // Both parts watched into their last minute.
    playback->imgDisk_Click(4);
    played = &players.lastMediaPlayer->fakePlayback;
    played->duration = 1800000;
    playOn(*played, 754000, 1750000);
    forms.wmpPlayer()->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->ShowLessonPage(1);
    EXPECT_EQ(watchedMark(0)->text(), u"✔ 看完"_q);
}

TEST_F(DiskPlaybackTest, ALongTitleEndsBeforeItsWatchedMarkInsteadOfRunningUnderIt)
{
    const QString title = u"第一週 "_q + QString(40, QChar(u'長'));
    showLessons({title + u",C7,M1,2"_q});
    openAs(u"C7"_q, u"M1"_q, title);
    playFirstDiskAndCloseAt(754000);
    grid->ShowLessonPage(1);

    auto* week = static_cast<ui::WeekLabel*>(panel().row(0).lblWeek);
    const auto* mark = watchedMark(0);
    ASSERT_TRUE(mark != nullptr && !mark->isHidden());
    EXPECT_LE(mark->geometry().right(), week->geometry().right());
    EXPECT_TRUE(week->isCut());
    EXPECT_LE(week->x() + week->contentsRect().right(), mark->x());
    EXPECT_EQ(week->text(), title);
}

} // namespace
TEST_F(DiskPlaybackTest, ThePlayerNamesTheLessonAndWhichOfItsPartsPlays)
{
    // Disks 2, 4 and 7 are the lesson's parts.
    setDisk(4, u"22222.mp4"_q);
    setDisk(7, u"33333.mp4"_q);
    openAs(u"C7"_q, u"M1"_q, u"第一週"_q);
    showDiskPanel();
    doubles.random.setFallback(0.0047115);

    playback->imgDisk_Click(4);
    EXPECT_TRUE(forms.wmpPlayer()->windowTitle().startsWith(u"第一週 - 第 2 / 3 片 - "_q))
        << forms.wmpPlayer()->windowTitle().toStdString();
    EXPECT_EQ(players.lastMediaPlayer->fakePlayback.partLabel(), u"第 2 / 3 片"_q);
    // The next part, after its countdown.
    emit players.lastMediaPlayer->fakePlayback.ended();
    for (int i = 0; i < 5; ++i)
        forms.wmpPlayer()->countdownTick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(players.lastMediaPlayer->fakePlayback.partLabel(), u"第 3 / 3 片"_q);
}

} // namespace qk::test

namespace qk::test {
namespace {

TEST_F(DiskPlaybackTest, TheSystemsRequestToEndClosesThroughTheNormalCloseSendingTheEndRecordAndKeepingThePlace)
{
    const QString endRecord = u"http://school.invalid/SaveStuLogout.aspx?Code=1237&StuSN=7654321&MovieID=M42"_q;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        if (signal == SIGINT) { // a fresh program: the first one has closed
            playback.reset();
            rebuild();
        }
        ui::useResumeStore(std::make_unique<ResumeStore>(storeFolder.filePath(u"end%1.json"_q.arg(signal))));
        hooks.unloadOtherWindows = [this] { forms.unloadAll(); };
        ui::CloseOnTermination(*window);
        showDiskPanel();
        doubles.random.setFallback(0.0047115);
        playback->imgDisk_Click(2);
        const PartKey part{state.stuSN, state.session.opened->resumeKey(), u"12345.mp4"_q};
        FakePlayback& played = players.lastMediaPlayer->fakePlayback;
        played.duration = 3600000;
        playOn(played, 750000, 754000);
        state.session.pendingEnd = EndRecord{endRecord, endRecord};
        const qsizetype before = doubles.http.requests().size();
        doubles.http.replyNext(u"OK"_q, endRecord);

        ASSERT_EQ(std::raise(signal), 0);
        // The signal's reader thread hands the close over as a queued call.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));

        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(doubles.http.requests().mid(before), QStringList{endRecord});
        EXPECT_EQ(forms.wmpPlayer(), nullptr);
        EXPECT_EQ(ui::resumeStore().startPositionMs(part, 0), 754000);
        // What is on disk, as the next run reads it.
        EXPECT_EQ(ResumeStore(ui::resumeStore().path()).startPositionMs(part, 0), 754000);
    }
}

} // namespace
} // namespace qk::test
