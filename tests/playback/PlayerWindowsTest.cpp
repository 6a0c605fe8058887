/*
 * Drives the two player windows against fake players from PlaybackFixture and checks their start
 * steps, replacement, closing, error boxes and help, watermark, full-screen idling and titles. It
 * also checks the error-text functions and the loader of the players module directly. Each fixture
 * test starts a window through the shared `forms` registry. It then acts on the fake in
 * `players.lastMediaPlayer` or `players.lastFlash` and reads the results from `doubles`: boxes,
 * HTTP requests, random numbers, pointer and desktop. Windows are deleted later rather than at
 * once, so tests call flushDeletes before checking that a QPointer has gone null.
 */
#include "PlaybackFixture.h"

#include "app/BuildConfig.h"
#include "platform/WaitOffThread.h"
#include "platform/ui/ApplicationNames.h"
#include "platform/ui/QtMessageBoxes.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PictureWatermark.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/api/ErrorText.h"

#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

using namespace qk;
using namespace qk::test;
using platform::BoxButtons;
using platform::BoxIcon;

namespace {

// Every start in these tests plays this one address, and the flash requests and HTTP doubles are
// compared with it exactly, query included.
const QString address = QStringLiteral("http://media.invalid/LocalUser/L059/1.mp4?token=123456-abc-7");
const QString media = QStringLiteral("media.invalid");

// Adds only the two start helpers; the registry, fakes, doubles and helpShown counter come from
// PlaybackFixture.
class PlayerWindowsTest : public PlaybackFixture {
protected:
    // Starts through the same entry point a disk click uses and returns the registry's window. The
    // EXPECT only records a failure, so a null window would still be dereferenced.
    ui::FrmWMPPlayer& startMediaPlayer()
    {
        ui::StartMediaPlayerPlayback(forms, address);
        EXPECT_NE(forms.wmpPlayer(), nullptr);
        return *forms.wmpPlayer();
    }
    // Same as startMediaPlayer for the second player; the returned window is the one
    // `forms.flashPlayer()` holds after the start.
    ui::FrmFlashPlayer& startFlash()
    {
        ui::StartFlashPlayback(forms, address);
        EXPECT_NE(forms.flashPlayer(), nullptr);
        return *forms.flashPlayer();
    }
};

// Each row pairs a school code with the calls expected after the URL. For example, L001 must
// record "URL=<address>" then "position=180", while L059 records the URL alone.
TEST_F(PlayerWindowsTest, MediaPlayerStartFollowsTheStepsWithTheEditionsStartOffset)
{
    const std::pair<QString, QStringList> rows[] = {
        {QStringLiteral("L001"), {QStringLiteral("position=180")}},
        {QStringLiteral("Vask"), {QStringLiteral("position=180")}},
        {QStringLiteral("L059"), {}},
        {QStringLiteral("L028"), {}},
    };
    // The same fixture is reused for every row, so each start also replaces the previous row's
    // window.
    for (const auto& [code, tail] : rows) {
        atSchool(code);
        ui::FrmWMPPlayer& window = startMediaPlayer();
        // The fake logs every call it receives in order, so this compares the whole start
        // sequence, not just its first call.
        EXPECT_EQ(players.lastMediaPlayer->calls, QStringList({QStringLiteral("URL=") + address}) + tail)
            << code.toStdString();
        EXPECT_TRUE(window.isVisible());
        // The window opens maximized without a title bar or close box; closing goes through its
        // own button.
        EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowTitleHint));
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
}

TEST_F(PlayerWindowsTest, FlashStartPlaysTheAddressFromTheEditionsStart)
{
    // The start is given in seconds and checked in milliseconds: for L001, 150 becomes a request
    // with startMs 150000, and for L059 it is 0.
    for (const auto& [code, start] : {std::pair{QStringLiteral("L001"), 150}, std::pair{QStringLiteral("L059"), 0}}) {
        atSchool(code);
        startFlash();
        ASSERT_EQ(players.lastFlash->requests.size(), 1) << code.toStdString();
        EXPECT_EQ(players.lastFlash->requests.first().address, address);
        // The multiplication by qint64{1000} keeps the product in 64 bits, matching startMs.
        EXPECT_EQ(players.lastFlash->requests.first().startMs, start * qint64{1000}) << code.toStdString();
        EXPECT_TRUE(players.lastFlash->widget()->isVisibleTo(forms.flashPlayer()));
    }
}

// QPointers show whether a window was deleted, while the registry shows which window is current.
// Together they prove that a start deletes only the old window of its own kind.
TEST_F(PlayerWindowsTest, ANewStartReplacesOnlyTheWindowOfItsOwnKind)
{
    QPointer<ui::FrmWMPPlayer> firstMedia = &startMediaPlayer();
    QPointer<ui::FrmFlashPlayer> firstFlash = &startFlash();

    QPointer<ui::FrmWMPPlayer> secondMedia = &startMediaPlayer();
    // The replaced window is deleted later, so its QPointer turns null only once the deferred
    // deletes have run.
    flushDeletes();
    EXPECT_TRUE(firstMedia.isNull());
    EXPECT_EQ(forms.wmpPlayer(), secondMedia.data());
    EXPECT_EQ(forms.flashPlayer(), firstFlash.data());

    // The second flash start must leave secondMedia in place, mirroring the media case above.
    QPointer<ui::FrmFlashPlayer> secondFlash = &startFlash();
    flushDeletes();
    EXPECT_TRUE(firstFlash.isNull());
    EXPECT_EQ(forms.flashPlayer(), secondFlash.data());
    EXPECT_EQ(forms.wmpPlayer(), secondMedia.data());
}

// A left click on the close button unloads at once: the registry slot is empty without flushing
// deletes.
TEST_F(PlayerWindowsTest, CloseButtonUnloadsTheWindow)
{
    ui::FrmWMPPlayer& media = startMediaPlayer();
    QTest::mouseClick(media.findChild<QPushButton*>(QStringLiteral("cmdSMSClose")), Qt::LeftButton);
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
    // The media fake must have received "close" as its very last call.
    EXPECT_TRUE(players.lastMediaPlayer->calls.endsWith(QStringLiteral("close")));

    ui::FrmFlashPlayer& flash = startFlash();
    QTest::mouseClick(flash.findChild<QPushButton*>(QStringLiteral("cmdSMSClose")), Qt::LeftButton);
    EXPECT_EQ(forms.flashPlayer(), nullptr);
    flushDeletes();
    // For the second player, the fake itself must be deleted with its window, which shows only
    // after the deferred deletes.
    EXPECT_TRUE(players.lastFlash.isNull());
}

// The rounds run with 5 errors and then 0 errors: 5 produce exactly 3 boxes, 0 produce none, and
// in both rounds the help window appears once and the window is unloaded.
TEST_F(PlayerWindowsTest, AtMostThreeErrorBoxesThenTheHelpWindow)
{
    // helpShown and the box count start again for each round, because the fixture's doubles keep
    // the previous round's boxes.
    for (const int errors : {5, 0}) {
        helpShown = 0;
        const qsizetype boxesBefore = doubles.boxes.shown().size();
        startMediaPlayer();
        QStringList descriptions;
        for (int i = 0; i < errors; ++i)
            descriptions << QStringLiteral(u"錯誤 %1").arg(i);
        // Only the first qMin(errors, 3) descriptions are expected as boxes. A fourth box would be
        // unexpected and would fail the double.
        for (int i = 0; i < qMin(errors, 3); ++i)
            doubles.boxes.expect(descriptions[i], BoxIcon::None, BoxButtons::OkDiagnose);
        // A decoder the computer lacks: the one failure the help's codec pack cures.
        players.lastMediaPlayer->raiseErrors(descriptions, ui::PlaybackFault::Format);
        EXPECT_EQ(doubles.boxes.pending(), 0);
        EXPECT_EQ(doubles.boxes.shown().size() - boxesBefore, qMin(errors, 3));
        // The help comes once, even with zero error texts, because the fault kind is Format.
        EXPECT_EQ(helpShown, 1);
        EXPECT_EQ(forms.wmpPlayer(), nullptr);
        flushDeletes();
        EXPECT_TRUE(players.lastMediaPlayer.isNull());
    }
}

// Each row gives the fault the engine reports, its detail text, and what the HTTP double serves at
// the address. It also gives the fault the student is told and how many times the codec help
// appears. Both players run every row.
TEST_F(PlayerWindowsTest, OnlyAMissingDecoderLeadsToTheCodecHelpAndAWebPageIsSaidToBeOne)
{
    using ui::PlaybackFault;
    const QString html = QStringLiteral("<!DOCTYPE html><html><body>系統維護中</body></html>");
    struct Row {
        const char* name;
        PlaybackFault fault;
        const char* detail;
        QString served; // what the media server sends at the address; empty: too large to read
        PlaybackFault told;
        int help;
    };
    // Only the row whose Format fault meets an unreadable address keeps Format and brings the
    // help. An HTML reply turns Format or Unknown into NotVideo with no help.
    const Row rows[] = {
        {"a refusal", PlaybackFault::Refused, "Forbidden", {}, PlaybackFault::Refused, 0},
        {"the server sends a web page", PlaybackFault::Format, "Could not determine type of stream.", html,
         PlaybackFault::NotVideo, 0},
        {"a web page the engine names nothing about", PlaybackFault::Unknown, "Internal data stream error.", html,
         PlaybackFault::NotVideo, 0},
        {"a real missing decoder",
         PlaybackFault::Format,
         "Could not determine type of stream.",
         {},
         PlaybackFault::Format,
         1},
        {"a connection that never came",
         PlaybackFault::Unreachable,
         "Connection refused",
         {},
         PlaybackFault::Unreachable,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        helpShown = 0;
        for (const bool mediaPlayer : {true, false}) {
            // The address is looked at only where the engine's words leave the cause open.
            const bool looked = row.fault == PlaybackFault::Format || row.fault == PlaybackFault::Unknown;
            const qsizetype requestsBefore = doubles.http.requests().size();
            // An empty `served` makes the next fetch of the address fail, standing for a reply too
            // large to read. The engine's own fault is then kept.
            if (looked && row.served.isEmpty())
                doubles.http.failNext(QStringLiteral(u"回覆超過上限"), address);
            else if (looked)
                doubles.http.replyNext(row.served, address);
            if (mediaPlayer) {
                startMediaPlayer();
                // The expected box text is built with the same function the window uses, from the
                // told fault and the raw detail.
                doubles.boxes.expect(ui::playbackFailureText(row.told, QString::fromLatin1(row.detail)), BoxIcon::None,
                                     BoxButtons::OkDiagnose);
                players.lastMediaPlayer->raiseFault(row.fault, QString::fromLatin1(row.detail));
                EXPECT_EQ(doubles.boxes.pending(), 0);
                EXPECT_EQ(helpShown, row.help);
            } else {
                startFlash();
                players.lastFlash->raiseFault(row.fault, QString::fromLatin1(row.detail));
                // The second player's correction arrives through posted events, so they are
                // delivered before `explained` is read.
                QCoreApplication::sendPostedEvents();
                // The second player shows its own failure; the program corrects it only for a web page.
                EXPECT_EQ(players.lastFlash->explained,
                          row.served.isEmpty() ? QString()
                                               : ui::playbackFailureText(row.told, QString::fromLatin1(row.detail)));
            }
            // Exactly one HTTP request when the engine's fault leaves the cause open, and none for
            // Refused or Unreachable.
            EXPECT_EQ(doubles.http.requests().size() - requestsBefore, looked ? 1 : 0);
            // Both windows are unloaded and deleted before the next pass, so the next start meets
            // an empty registry.
            forms.unloadAll();
            flushDeletes();
        }
    }
}

// The fake raises the configured errors during its URL call, which is inside the start itself.
TEST_F(PlayerWindowsTest, AnErrorDuringTheStartEndsTheStart)
{
    atSchool(QStringLiteral("L001"));
    // Refused is the fault kind, so the codec help must not follow the box.
    players.mediaErrorsOnURL = {QStringLiteral(u"無法開啟影片檔 (Forbidden)")};
    players.mediaFaultOnURL = ui::PlaybackFault::Refused;
    doubles.boxes.expect(players.mediaErrorsOnURL.first(), BoxIcon::None, BoxButtons::OkDiagnose);
    ui::StartMediaPlayerPlayback(forms, address);
    EXPECT_EQ(helpShown, 0); // a refusal is nothing the codec help could cure
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
    // Nothing more is asked of the failed player, and no resume place is taken from it.
    ASSERT_FALSE(players.lastMediaPlayer.isNull());
    // One request and one URL call prove the start stopped at the failure, with no retry and no
    // position query afterwards.
    EXPECT_EQ(players.lastMediaPlayer->requests.size(), 1);
    EXPECT_EQ(players.lastMediaPlayer->calls.filter(QStringLiteral("URL=")).size(), 1);
}

// Two errors are queued, but the box answer Diagnose ends the error handling after the first box.
TEST_F(PlayerWindowsTest, AFailureAnsweredWithTheDiagnosisOpensItInsteadOfTheHelp)
{
    players.mediaErrorsOnURL = {QStringLiteral("a"), QStringLiteral("b")};
    // The fifth argument is the answer the box double gives. Here it opens the diagnosis window
    // instead of the help.
    doubles.boxes.expect(QStringLiteral("a"), BoxIcon::None, BoxButtons::OkDiagnose, platform::BoxAnswer::Diagnose);
    ui::StartMediaPlayerPlayback(forms, address);
    EXPECT_EQ(doubles.boxes.pending(), 0); // the second error's box is not shown
    EXPECT_EQ(helpShown, 0);
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
    QWidget* diagnosis = nullptr;
    // The diagnosis window is looked up among the visible top-level widgets by its object name.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"frmDiagnosis" && window->isVisible())
            diagnosis = window;
    ASSERT_NE(diagnosis, nullptr);
    // The window is closed so it does not remain open among the top-level widgets for later tests.
    diagnosis->close();
}

// Both windows use the 28×28 image from the resources as an icon with no text, and the button sits
// on the window's top edge.
TEST_F(PlayerWindowsTest, CloseButtonShowsTheProgramsOwnPicture)
{
    const QImage picture = QPixmap(QStringLiteral(":/assets/cmdSMSClose.gif")).toImage();
    ASSERT_EQ(picture.size(), QSize(28, 28));
    ui::FrmWMPPlayer& media = startMediaPlayer();
    ui::FrmFlashPlayer& flash = startFlash();
    for (QWidget* window : {static_cast<QWidget*>(&media), static_cast<QWidget*>(&flash)}) {
        const auto* button = window->findChild<QPushButton*>(QStringLiteral("cmdSMSClose"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->iconSize(), QSize(28, 28));
        EXPECT_EQ(button->icon().pixmap(QSize(28, 28)).toImage().convertToFormat(picture.format()), picture);
        // Integer division gives 520 / 15 = 34 and 490 / 15 = 32, so the button is expected at
        // 34×32.
        EXPECT_EQ(button->size(), QSize(520 / 15, 490 / 15));
        EXPECT_EQ(button->y(), 0);
    }
}

// Boxes that let the test act while one of them waits for the student.
class ActingBoxes final : public platform::MessageBoxes {
public:
    // Records the text and runs the hook while the box would be up, then always answers Ok
    // whatever the icon and buttons.
    platform::BoxAnswer show(const QString& text, platform::BoxIcon, platform::BoxButtons) override
    {
        shown << text;
        // An empty hook makes the box a plain recorder.
        if (whileShown)
            whileShown();
        return platform::BoxAnswer::Ok;
    }
    QStringList shown;
    std::function<void()> whileShown;
};

TEST_F(PlayerWindowsTest, ErrorBoxesStopWhenTheMainWindowUnloadsEverythingMeanwhile)
{
    // For example a second copy of the program asks this one to close while the first box waits.
    ActingBoxes boxes;
    // The same services as the fixture, except that ActingBoxes replaces the box double for this
    // test's context.
    Services services{doubles.clock,   doubles.random,  boxes,           doubles.pointer,
                      doubles.process, doubles.windows, doubles.desktop, doubles.http};
    AppContext acting{state, deployment, services};
    // The windows are reconfigured to use the acting context. The help callback still only counts
    // calls.
    forms.configure({&acting, &players, [this] { ++helpShown; }});
    startMediaPlayer();
    // The hook is set after the start, so it runs only during the first error box. It unloads
    // every window while that box is showing.
    boxes.whileShown = [this] { forms.unloadAll(); };
    players.lastMediaPlayer->raiseErrors({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Errors "b" and "c" must not be shown once the window that raised them is gone.
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("a")});
    EXPECT_EQ(helpShown, 0);
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
}

TEST_F(PlayerWindowsTest, ACloseWhosePendingEventsStartANewerPlayerLeavesTheNewerWatermark)
{
    // A disk click waiting behind the close button replaces the window being closed and shows its
    // own watermark, which the old close must not take away.
    QObject receiver;
    // Posts a zero-time timer bound to a local receiver. The new start therefore runs on the next
    // event pass, after the old window's close handler has returned.
    const auto restart = [this, &receiver](bool mediaPlayer) {
        QTimer::singleShot(0, &receiver, [this, mediaPlayer] {
            if (mediaPlayer)
                ui::StartMediaPlayerPlayback(forms, address);
            else
                ui::StartFlashPlayback(forms, address);
            ui::PlayerWindow* started = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                                    : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
            // The newer window shows its watermark exactly as a disk click would.
            started->showWatermark();
        });
    };
    for (const bool mediaPlayer : {true, false}) {
        ui::PlayerWindow& old = mediaPlayer ? static_cast<ui::PlayerWindow&>(startMediaPlayer())
                                            : static_cast<ui::PlayerWindow&>(startFlash());
        old.showWatermark();
        restart(mediaPlayer);
        // The handler is called directly, so the posted restart is still waiting while the old
        // window unloads.
        old.cmdSMSClose_Click();
        QCoreApplication::processEvents(); // the waiting click
        ui::PlayerWindow* newer = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                              : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
        ASSERT_NE(newer, nullptr);
        EXPECT_NE(newer, &old);
        // The old close ran first; had it hidden the watermark after the restart, the newer
        // window's mark would now be hidden.
        EXPECT_FALSE(newer->watermark()->isHidden());
        flushDeletes();
    }
}

// A close() from outside, as the window system would send, must clear the registry slot at once.
// The deletion comes with flushDeletes.
TEST_F(PlayerWindowsTest, ClosedByTheWindowSystemItIsGoneForTheNextStart)
{
    QPointer<ui::FrmWMPPlayer> media = &startMediaPlayer();
    QPointer<ui::FrmFlashPlayer> flash = &startFlash();
    media->close();
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
    flash->close();
    EXPECT_EQ(forms.flashPlayer(), nullptr);
    flushDeletes();
    EXPECT_TRUE(media.isNull());
    EXPECT_TRUE(flash.isNull());
}

// Closing the player hands the keyboard back to the window the student left for it, where it was,
// even when the window system reads the closed windows' own activation requests only afterwards; a
// part that replaced another part returns there too, not to the replaced player.
TEST_F(PlayerWindowsTest, ClosingThePlayerInUseGivesTheKeyboardBackToTheWindowBeforeIt)
{
    // A line edit in a separate window stands for the window the student was in before the player
    // opened.
    QWidget before;
    auto* field = new QLineEdit(&before);
    before.show();
    QApplication::setActiveWindow(&before);
    field->setFocus();

    // The first player becomes active and is then replaced by a second start. This second start is
    // "a part that replaced another part".
    QApplication::setActiveWindow(&startMediaPlayer());
    ui::FrmWMPPlayer& next = startMediaPlayer();
    QApplication::setActiveWindow(&next);
    next.close();
    flushDeletes();
    // The active window is set back by hand, as the window system would do, and the queued
    // activation requests of the closed windows follow in processEvents.
    QApplication::setActiveWindow(&before); // the window system's choice, before its queue is read
    QCoreApplication::processEvents();

    // Neither the replaced player nor the closed one may take activation back, and the focus
    // returns to the line edit.
    EXPECT_EQ(QApplication::activeWindow(), &before);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST(ErrorTextTest, AddressQueriesNeverReachTheScreen)
{
    // Queries are cut to the end of the word. In a URL, a "#" fragment and everything after it
    // goes too. In a bare path only the value goes and "?" stays, and a bare "token=..." is
    // dropped up to the next "&".
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("stream: Failed to open http://m:8/LocalUser/L059/1.mp4?token=123456-abc-7 now"),
         QStringLiteral("stream: Failed to open http://m:8/LocalUser/L059/1.mp4 now")},
        {QStringLiteral("http: HTTP error 403 Forbidden"), QStringLiteral("http: HTTP error 403 Forbidden")},
        {QStringLiteral("a https://x/y#frag?z and http://q/r?s=1"), QStringLiteral("a https://x/y and http://q/r")},
        {QStringLiteral("Cannot open file 'LocalUser/L059/1.mp4?token=123456-abc-7': no such file"),
         QStringLiteral("Cannot open file 'LocalUser/L059/1.mp4?': no such file")},
        {QStringLiteral("bad query token=123456-abc-7&x=1"), QStringLiteral("bad query &x=1")},
    };
    for (const auto& [text, shown] : rows)
        EXPECT_EQ(ui::withoutAddressQueries(text), shown);
}

// faultNamedIn reads the fault from the engine's words, with Unknown when none match. faultMayPass
// marks which faults are tried again. looksLikeText separates text replies from media data.
TEST(ErrorTextTest, OnlyALostConnectionIsTriedAgainAndAWebPageIsNoVideo)
{
    using ui::PlaybackFault;
    const std::pair<const char*, PlaybackFault> named[] = {
        {"http: HTTP error 503 Service Unavailable", PlaybackFault::Unreachable},
        {"Service Unavailable", PlaybackFault::Unreachable},
        {"No decoder available for type 'text/html'.", PlaybackFault::NotVideo},
        {"Could not determine type of stream.", PlaybackFault::Format},
    };
    for (const auto& [text, fault] : named)
        EXPECT_EQ(ui::faultNamedIn(QString::fromLatin1(text), PlaybackFault::Unknown), fault) << text;
    // Only Unreachable and Unknown may pass; every other fault listed below is final.
    for (const PlaybackFault fault : {PlaybackFault::Unreachable, PlaybackFault::Unknown})
        EXPECT_TRUE(ui::faultMayPass(fault));
    for (const PlaybackFault fault : {PlaybackFault::Refused, PlaybackFault::Missing, PlaybackFault::Damaged,
                                      PlaybackFault::NotVideo, PlaybackFault::Format})
        EXPECT_FALSE(ui::faultMayPass(fault));

    EXPECT_TRUE(ui::looksLikeText("<!DOCTYPE html><html><body>maintenance</body></html>"));
    EXPECT_TRUE(ui::looksLikeText("  \r\nService is down for maintenance.\n"));
    // A binary header with NUL bytes is not text. The explicit length keeps the embedded NULs in
    // the QByteArray.
    EXPECT_FALSE(ui::looksLikeText(QByteArray("\0\0\0\x20"
                                              "ftypisom\0\0\x02\0",
                                              16)));
    EXPECT_FALSE(ui::looksLikeText(QByteArray("\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01", 9))); // Matroska
    // Empty input counts as not text, so an empty reply never turns a fault into NotVideo.
    EXPECT_FALSE(ui::looksLikeText(""));
    EXPECT_TRUE(
        ui::playbackFailureText(PlaybackFault::NotVideo, QStringLiteral("Could not determine type of stream."))
            .startsWith(QStringLiteral(u"影片伺服器傳回的不是影片，可能正在維護，請稍後再試\n詳細資訊：Could not")));
}

// Each row gives engine words, the fault to assume when the words name none, and the expected
// start of the Chinese text. The detail follows after a newline.
TEST(ErrorTextTest, TheStudentReadsWhatHappenedInChineseWithTheEnginesWordsOnlyAsADetail)
{
    using ui::PlaybackFault;
    struct Row {
        const char* engineText;
        PlaybackFault otherwise;
        const char16_t* opening;
    };
    // The rows cover GStreamer and mpv wording for the same causes. The mpv lines carry a prefix
    // before the words that decide the fault.
    const Row rows[] = {
        // GStreamer after a slow or dropped media server, and its HTTP statuses.
        {"Internal data stream error.", PlaybackFault::Unknown, u"無法播放這部影片：可能是影片伺服器連不上"},
        {"Could not connect: Connection refused", PlaybackFault::Unknown, u"無法連線到影片伺服器"},
        {"Forbidden", PlaybackFault::Unknown, u"影片伺服器拒絕播放這部影片"},
        {"Not Found", PlaybackFault::Unknown, u"影片伺服器上找不到這部影片"},
        {"This file is corrupt and cannot be played.", PlaybackFault::Unknown, u"影片檔已損壞或不完整"},
        {"Could not determine type of stream.", PlaybackFault::Unknown, u"這部影片的格式無法"},
        // mpv's log lines and error names.
        {"http: HTTP error 403 Forbidden", PlaybackFault::Unknown, u"影片伺服器拒絕播放"},
        {"ffmpeg: tcp: Connection to tcp://127.0.0.1:9 failed: Connection refused", PlaybackFault::Unknown,
         u"無法連線到影片伺服器"},
        {"lavf: moov atom not found", PlaybackFault::Unknown, u"影片檔已損壞或不完整"},
        {"unrecognized file format", PlaybackFault::Format, u"這部影片的格式無法"},
        // An engine that names nothing keeps what its error kind says.
        {"", PlaybackFault::Unreachable, u"無法連線到影片伺服器"},
    };
    for (const Row& row : rows) {
        const QString engine = QString::fromLatin1(row.engineText);
        SCOPED_TRACE(row.engineText);
        // The same two-step path the windows use: name the fault from the engine's words, then
        // build the text from that fault and the words.
        const QString text = ui::playbackFailureText(ui::faultNamedIn(engine, row.otherwise), engine);
        EXPECT_TRUE(text.startsWith(QString::fromUtf16(row.opening))) << text.toStdString();
        // section(u'\n', 1) takes everything after the first newline. With empty engine words
        // there is no second line at all.
        EXPECT_EQ(text.section(u'\n', 1), engine.isEmpty() ? QString() : QStringLiteral(u"詳細資訊：") + engine);
    }
    // The address's query never reaches the screen, not even in the detail line.
    EXPECT_FALSE(ui::playbackFailureText(PlaybackFault::Unknown,
                                         QStringLiteral("Failed to open http://m/LocalUser/1.mp4?token=123456-abc-7"))
                     .contains(QStringLiteral("token")));
}

// A menu request from the fake opens the window's menu. Triggering its three actions in order must
// pause, play and pause again, with one stop signal.
TEST_F(PlayerWindowsTest, RightButtonOpensTheThreeItemMenuWhoseItemsAct)
{
    ui::FrmWMPPlayer& window = startMediaPlayer();
    FakeMediaPlayer& player = *players.lastMediaPlayer;
    EXPECT_FALSE(window.mnuControl().isVisible());
    // The request is emitted directly on the fake, standing in for a right click on the picture.
    emit player.menuRequested(QPoint(10, 10));
    EXPECT_TRUE(window.mnuControl().isVisible());
    window.mnuControl().hide();
    // The calls logged during the start are cleared, so only the menu's own calls are compared.
    player.fakePlayback.calls.clear();
    int stops = 0;
    QObject::connect(&player.fakePlayback, &ui::Playback::stopped, [&stops] { ++stops; });
    QStringList items;
    for (QAction* action : window.mnuControl().actions()) {
        items << action->text();
        action->trigger();
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral(u"暫停"), QStringLiteral(u"繼續"), QStringLiteral(u"停止")}));
    // The third item, the stop, is carried out as a pause followed by the stopped signal, not as a
    // stop call.
    EXPECT_EQ(player.fakePlayback.calls,
              (QStringList{QStringLiteral("pause"), QStringLiteral("play"), QStringLiteral("pause")}));
    EXPECT_EQ(stops, 1);
    // 停止 holds the picture through the playback, keeping the place (ResumePlaybackTest), as the bar's ■ does.
    ASSERT_NE(window.playback(), nullptr);
    EXPECT_TRUE(window.playback()->isPaused());
}

// The watermark is part of the picture in both players, windowed and in full screen: shown from the
// start, captioned from the student, at a fresh place inside the picture every 3 s, equally faint
// everywhere, transparent to the mouse and never holding the keyboard.
TEST_F(PlayerWindowsTest, TheWatermarkLivesInThePictureOfBothPlayersAndJumpsEveryThreeSeconds)
{
    ui::FrmWMPPlayer& media = startMediaPlayer();
    ui::FrmFlashPlayer& flash = startFlash();
    // This local `players` hides the fixture member, so the fakes are read through
    // `this->players`.
    const auto players = {std::pair<ui::PlayerWindow*, FakePlayer*>{&media, this->players.lastMediaPlayer},
                          std::pair<ui::PlayerWindow*, FakePlayer*>{&flash, this->players.lastFlash}};
    for (const auto& [window, player] : players) {
        const std::string name = window->objectName().toStdString();
        window->show();
        // The random numbers are used in pairs as x and y fractions: 0.5,0.5 for the first place,
        // 0,0 for the timer tick, and 0.25,0.75 for the tick in full screen. The script starts
        // again for each window.
        doubles.random.script({0.5, 0.5, 0.0, 0.0, 0.25, 0.75});
        window->showWatermark();
        ui::PictureWatermark* mark = window->watermark();
        ASSERT_NE(mark, nullptr) << name;
        EXPECT_EQ(mark->parentWidget(), player->picture()) << name;
        EXPECT_TRUE(mark->isVisible()) << name;
        EXPECT_EQ(mark->shownText(), QStringLiteral(u"123456,王小明")) << name;
        EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents)) << name;
        EXPECT_EQ(mark->focusPolicy(), Qt::NoFocus) << name;
        QWidget& picture = *player->picture();
        // watermarkPlace maps the two fractions into the picture's free area, so the check uses
        // the same function with the scripted pair.
        EXPECT_EQ(mark->pos(), ui::watermarkPlace(picture.size(), mark->size(), 0.5, 0.5)) << name;

        EXPECT_EQ(window->findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 3000) << name;
        // One timer tick uses the next random pair, which moves the mark from the centre fractions
        // to 0,0.
        window->Timer1_Timer();
        EXPECT_EQ(mark->pos(), ui::watermarkPlace(picture.size(), mark->size(), 0, 0)) << name;

        // Drawn once at its alpha: the green block and the white text over what the picture shows.
        const QRect area = mark->geometry();
        // The area is grabbed with and without the mark. The difference is then only the mark's
        // own drawing.
        const QImage shown = picture.grab(area).toImage();
        mark->hide();
        const QImage under = picture.grab(area).toImage();
        mark->show();
        const double a = ui::watermark::alpha / 255.0;
        // A pixel one in from the left and two up from the bottom lies in the green block outside
        // the text. Each channel must be 23, 114 and 14 blended over the picture at alpha a.
        const QRgb s = shown.pixel(1, area.height() - 2), u = under.pixel(1, area.height() - 2);
        EXPECT_NEAR(qRed(s), 23 * a + qRed(u) * (1 - a), 2) << name;
        EXPECT_NEAR(qGreen(s), 114 * a + qGreen(u) * (1 - a), 2) << name;
        EXPECT_NEAR(qBlue(s), 14 * a + qBlue(u) * (1 - a), 2) << name;
        // The brightest red across the middle row is the text. Pure white at the same alpha gives
        // 255·a plus the picture's share.
        int brightest = 0;
        for (int x = 0; x < shown.width(); ++x)
            brightest = std::max(brightest, qRed(shown.pixel(x, shown.height() / 2)));
        EXPECT_NEAR(brightest, 255 * a + qRed(u) * (1 - a), 3) << name << ": the text is as faint as its block";

        // Full screen keeps it in the picture, and so does the way back.
        QTest::keyClick(window, Qt::Key_F);
        ASSERT_TRUE(window->isFullScreen());
        // The tick inside full screen takes the third pair, 0.25,0.75, so the place is computed
        // for the enlarged picture.
        window->Timer1_Timer();
        EXPECT_TRUE(mark->isVisible()) << name;
        EXPECT_TRUE(picture.rect().contains(mark->geometry())) << name;
        EXPECT_EQ(mark->pos(), ui::watermarkPlace(picture.size(), mark->size(), 0.25, 0.75)) << name;
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isFullScreen());
        EXPECT_TRUE(mark->isVisible()) << name;
        EXPECT_TRUE(picture.rect().contains(mark->geometry())) << name;

        // After a logout no player shows it again, whatever its timer does.
        forms.hideWatermarks();
        // After hideWatermarks a timer tick must not show the mark again.
        window->Timer1_Timer();
        EXPECT_TRUE(mark->isHidden()) << name;
    }
}

// The notes the window shows over the picture are never covered: the watermark is drawn under them.
TEST_F(PlayerWindowsTest, TheWatermarkNeverCoversTheNotesOverThePicture)
{
    ui::FrmWMPPlayer& window = startMediaPlayer();
    window.show();
    // Setting a part with a position of 65000 makes the window show its resume note over the
    // picture.
    window.setPart(PartKey{QStringLiteral("123456"), QStringLiteral("C1;M1"), QStringLiteral("1.mp4")}, 65000);
    QLabel* note = window.resumeNote();
    ASSERT_NE(note, nullptr);
    doubles.random.script({0.0, 0.0});
    window.showWatermark();
    ui::PictureWatermark* mark = window.watermark();
    // The mark's rectangle is mapped into window coordinates so it can be intersected with the
    // note's geometry.
    const QRect covered = QRect(mark->mapTo(&window, QPoint(0, 0)), mark->size()).intersected(note->geometry());
    ASSERT_FALSE(covered.isEmpty()) << "the fixture must put the watermark under the note";
    const QImage withMark = window.grab(covered).toImage();
    mark->hide();
    const QImage without = window.grab(covered).toImage();
    // Through the note's translucent dark backing a watermark shows as a shade (up to about 15
    // levels); drawn over the note, it would change the note's white text by about 50.
    int worst = 0;
    // The shifts 0, 8 and 16 take the blue, green and red bytes of each pixel. `worst` is the
    // largest change in any channel.
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            for (const int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int((withMark.pixel(x, y) >> shift) & 0xff) -
                                                 int((without.pixel(x, y) >> shift) & 0xff)));
    // 30 lies between the shade of about 15 seen through the backing and the change of about 50
    // that a mark drawn on top would cause.
    EXPECT_LE(worst, 30);
}

TEST_F(PlayerWindowsTest, AFailureAfterTheProbeIsReportedAndTheProgramGoesOn)
{
    // With this failure text set, the fake players fail after the probe. Each start must show
    // exactly one box and leave no window.
    players.playerFailure = QStringLiteral(u"播放元件故障");
    const struct {
        bool mediaPlayer;
        BoxIcon icon;
    } rows[] = {{true, BoxIcon::Error}, {false, BoxIcon::Information}};
    // The media start reports with an Error icon and the second player with an Information icon.
    for (const auto& row : rows) {
        doubles.boxes.expect(players.playerFailure, row.icon);
        if (row.mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, address);
        else
            ui::StartFlashPlayback(forms, address);
        EXPECT_EQ(doubles.boxes.pending(), 0);
        EXPECT_EQ(forms.wmpPlayer(), nullptr);
        EXPECT_EQ(forms.flashPlayer(), nullptr);
        // No web page is opened for this kind of failure, unlike a missing player.
        EXPECT_TRUE(doubles.desktop.urls().isEmpty());
    }
    // Only the Media Player start puts the pointer back.
    EXPECT_EQ(doubles.pointer.history(), QList<platform::Pointer>{platform::Pointer::Default});
}

// A player that cannot work ends the program through the main window's own close, after the
// handler that started it has returned: the close's unload step still sends the end record and
// writes the stores, which ending the process at once would lose.
TEST_F(PlayerWindowsTest, APlayerThatCannotStartClosesTheMainWindowAfterItsTwoMessages)
{
    // The real loader, given a library that cannot exist.
    ui::SystemPlayerFactory missing({QStringLiteral("libqk-no-such-player.so.9")},
                                    qEnvironmentVariable("QK_TEST_BINARY_DIR"));
    // The media round uses the fixture's factory with the missing flag. The second-player round
    // switches forms to the real loader with a library that cannot load.
    for (const bool mediaPlayer : {true, false}) {
        closeRequests = 0;
        if (mediaPlayer) {
            players.mediaPlayerMissing = true;
            doubles.boxes.expect(QStringLiteral(u"無法啟動 Windows Media Player"), BoxIcon::Error);
            doubles.boxes.expect(QStringLiteral(u"請到控制台 --> 解除安裝程式 --> 開啟或關閉 Windows 功能\r\n"
                                                u"移除Windows media player後重開機, 再安裝Windows media player"),
                                 BoxIcon::Information);
        } else {
            // The configuration replaces the help callback with an empty one and counts the main
            // window's close requests.
            forms.configure({&context, &missing, {}, [this] { ++closeRequests; }});
            doubles.boxes.expectContaining(QStringLiteral("libqk-no-such-player.so.9"), BoxIcon::Error);
            doubles.boxes.expect(QStringLiteral(u"需要下載 flash player 才能執行本程式, 按確定後將開啟下載的網頁"),
                                 BoxIcon::Information);
        }
        const std::string kind = mediaPlayer ? "Media Player" : "second player";
        // A start that cannot go on ends by throwing WaitInterrupted out of the handler.
        // ProcessEnded would mean the process stopped without the unload step.
        try {
            if (mediaPlayer)
                ui::StartMediaPlayerPlayback(forms, address);
            else
                ui::StartFlashPlayback(forms, address);
            ADD_FAILURE() << kind << ": the starting handler went on as if the player had started";
        } catch (const WaitInterrupted&) {
            // The handler ends quietly, as on any close of the program.
        } catch (const ProcessEnded&) {
            ADD_FAILURE() << kind << ": the process was ended at once, skipping the main window's unload step";
        }
        EXPECT_EQ(doubles.boxes.pending(), 0) << kind;
        // Still zero here, because the close is posted and must not run inside the start.
        EXPECT_EQ(closeRequests, 0) << kind << ": the close ran inside the handler";
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(); // the zero-time timer of the close
        // One pass of posted events and timers brings exactly one close request.
        EXPECT_EQ(closeRequests, 1) << kind;
        EXPECT_EQ(forms.wmpPlayer(), nullptr);
        EXPECT_EQ(forms.flashPlayer(), nullptr);
    }
    // Only one download page was opened across both rounds. No process was started to replace the
    // player.
    EXPECT_EQ(doubles.desktop.urls(), QStringList{deployment.playerDownloadPage});
    EXPECT_TRUE(doubles.process.starts().isEmpty());
}

TEST(SystemPlayerFactoryTest, PlayersModuleMakesPlayersOnlyForItsOwnVersion)
{
    // An update replaces the executable alone: a module left from another version must refuse.
    QLibrary module(qEnvironmentVariable("QK_TEST_BINARY_DIR") + QStringLiteral("/qk_players"));
    // The module's factory function is resolved by its exported symbol. A null result means the
    // module or symbol was not found.
    const auto create = reinterpret_cast<ui::CreatePlayersFunction>(module.resolve(ui::kCreatePlayersSymbol));
    ASSERT_NE(create, nullptr) << module.errorString().toStdString();
    const struct {
        int interfaceVersion;
        const char* programVersion;
        bool made;
    } rows[] = {{ui::kPlayersModuleInterface, build::version, true},
                {ui::kPlayersModuleInterface, "0.0.1", false},
                {ui::kPlayersModuleInterface, nullptr, false},
                {ui::kPlayersModuleInterface + 1, build::version, false}};
    for (const auto& row : rows) {
        // Only the row with both the current interface and the program's own version gets a
        // factory. Another version string, a null version, or the next interface number all give
        // null.
        std::unique_ptr<ui::PlayerFactory> made(create(row.interfaceVersion, row.programVersion, nullptr));
        EXPECT_EQ(made != nullptr, row.made) << (row.programVersion ? row.programVersion : "(none)");
    }
}

// An empty temporary directory holds no module. Every probe and create must throw an Error whose
// description names the expected module path.
TEST(SystemPlayerFactoryTest, MissingPlayersModuleIsAnErrorNamingIt)
{
    const QTemporaryDir empty;
    ui::SystemPlayerFactory players({}, empty.path());
    // Each use runs on its own, so one throwing does not hide whether the others do.
    const std::function<void()> uses[] = {[&] { players.probeMediaPlayer(); }, [&] { players.probeFlash(); },
                                          [&] { players.createMediaPlayer(nullptr); },
                                          [&] { players.createFlash(nullptr); }};
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "a player was made without its module";
        } catch (const Error& error) {
            EXPECT_TRUE(error.description().contains(empty.path() + QStringLiteral("/qk_players")))
                << error.description().toStdString();
        }
    }
}

// A bar with the name the window looks for is added inside each player's widget. The idle timer
// and the handler are then driven by hand, without waiting 3 s.
TEST_F(PlayerWindowsTest, InFullScreenThePointerAndTheBarHideWhileTheMouseRests)
{
    ui::FrmWMPPlayer& media = startMediaPlayer();
    ui::FrmFlashPlayer& flash = startFlash();
    const std::pair<ui::PlayerWindow*, QWidget*> windows[] = {{&media, players.lastMediaPlayer->widget()},
                                                              {&flash, players.lastFlash->widget()}};
    for (auto [window, player] : windows) {
        const std::string name = window->objectName().toStdString();
        player->show();
        auto* bar = new QWidget(player);
        bar->setObjectName(QStringLiteral("transportBar"));
        bar->setGeometry(0, 300, 200, 20); // away from the pointer, which rests at the top left
        bar->show();
        // The timer is found by its object name. Its timeout is what fullScreenIdle handles.
        auto* idle = window->findChild<QTimer*>(QStringLiteral("idleTimer"));
        ASSERT_NE(idle, nullptr);
        window->fullScreenIdle(); // not in full screen: nothing hides
        EXPECT_TRUE(bar->isVisible()) << name;

        // Entering full screen starts the idle timer with a 3000 ms interval.
        QTest::keyClick(window, Qt::Key_F);
        EXPECT_TRUE(idle->isActive()) << name;
        EXPECT_EQ(idle->interval(), 3000);
        window->fullScreenIdle();
        EXPECT_FALSE(bar->isVisible()) << name;
        EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor) << name;

        // A move without buttons at 40,40, away from where the pointer rested, is what wakes the
        // bar and the pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), QPointF(40, 40), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The event goes to the QWindow rather than the widget, as real input would arrive.
        QCoreApplication::sendEvent(window->windowHandle(), &move);
        EXPECT_TRUE(bar->isVisible()) << name;
        EXPECT_NE(window->cursor().shape(), Qt::BlankCursor) << name;
        EXPECT_TRUE(idle->isActive()) << name; // counting again from the movement

        // The bar is hidden again just before leaving full screen, so the checks below prove that
        // leaving shows it and stops the timer.
        window->fullScreenIdle();
        QTest::keyClick(window, Qt::Key_F);
        EXPECT_TRUE(bar->isVisible()) << name;
        EXPECT_NE(window->cursor().shape(), Qt::BlankCursor) << name;
        EXPECT_FALSE(idle->isActive()) << name;
    }
}

TEST_F(PlayerWindowsTest, ThePlayerAndTheBoxesCarryTheSchoolsTitleAndThePlayerNamesThePart)
{
    const QString school = QStringLiteral(u"啟航數理補習班 QuenlorKelvane");
    // The product title is global and the fixture keeps it between tests, so it is set back at the
    // end of the test.
    platform::setProductTitle(school);
    ui::FrmWMPPlayer& window = startMediaPlayer();
    EXPECT_EQ(window.windowTitle(), school);
    window.setPartTitle(QStringLiteral(u"第一週"), 2, 3);
    // The part title comes first, then the "片" count, then the product title, joined by " - ". The
    // player bar gets only the count.
    EXPECT_EQ(window.windowTitle(), QStringLiteral(u"第一週 - 第 2 / 3 片 - ") + school);
    EXPECT_EQ(players.lastMediaPlayer->fakePlayback.partLabel(), QStringLiteral(u"第 2 / 3 片"));
    const auto box = platform::QtMessageBoxes::build(QStringLiteral(u"訊息"), BoxIcon::Information,
                                                     platform::BoxButtons::Ok, nullptr);
    EXPECT_EQ(box->windowTitle(), school);
    platform::setProductTitle(QStringLiteral("QuenlorKelvane"));
}

} // namespace
