// What a screen reader hears over AT-SPI, through the same bus a screen reader listens on: each
// notice that comes without the student doing anything is spoken once, as a notification (polite)
// or an alert (assertive); the lock-out's focused notice carries the live count; the player
// windows are windows, not fillers.
#include "AtspiListener.h"

#include "../playback/PlaybackFixture.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/LoginPanel.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/WaitNote.h"
#include "ui/widgets/PicturePanel.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

using namespace qk;
using namespace qk::test;

namespace {

const QString address = QStringLiteral("http://media.invalid/LocalUser/L059/1.mp4?token=123456-abc-7");
const PartKey part{QStringLiteral("123456"), QStringLiteral("G1;C2;F3"), QStringLiteral("1.mp4")};

AtspiListener* listener = nullptr;
// The role names Qt gives the two kinds of live region (AT-SPI's alert and notification roles).
const QString alert = QStringLiteral("alert message");
const QString notification = QStringLiteral("notification");

class AnnouncementsAtspiTest : public PlaybackFixture {
protected:
    static void SetUpTestSuite()
    {
        static AtspiListener shared;
        QString why;
        if (!shared.connectToBus(why)) {
            failure() = why;
            return;
        }
        // Anything the program itself does is a probe: a window shown starts showing.
        QWidget probe;
        if (!shared.waitUntilHeard([&probe] {
                probe.hide();
                probe.show();
            }))
            failure() = QStringLiteral("this process's events never reached the accessibility bus");
        else
            listener = &shared;
    }
    void SetUp() override
    {
        ASSERT_NE(listener, nullptr) << failure().toStdString();
        listener->forget();
    }
    static QString& failure()
    {
        static QString why;
        return why;
    }

    // The announcements heard: an object with a notification or an alert role starting to show.
    static QStringList spoken(const QString& role)
    {
        QStringList texts;
        for (const AtspiListener::Heard& heard : listener->heard())
            if (heard.kind == u"showing" && heard.detail == 1 && heard.role == role)
                texts.append(heard.name);
        return texts;
    }
    static bool hear(const QString& role, const QString& text)
    {
        return listener->waitFor([&](const AtspiListener::Heard& heard) {
            return heard.kind == u"showing" && heard.detail == 1 && heard.role == role && heard.name == text;
        });
    }
    // Lets every event of the steps so far arrive: the bus keeps one sender's signals in order, so
    // once a marker shown now is heard, a second announcement would have been heard before it.
    static void settle()
    {
        static int count = 0;
        const QString name = QStringLiteral("marker %1").arg(++count);
        QWidget marker;
        marker.setAccessibleName(name);
        marker.show();
        ASSERT_TRUE(listener->waitFor([&](const AtspiListener::Heard& heard) { return heard.name == name; }));
    }
};

TEST_F(AnnouncementsAtspiTest, TheWrongEntryBannerIsAnAlertSpokenEachTimeItShows)
{
    QWidget host;
    host.resize(400, 400);
    ui::LoginPanel panel(&host);
    host.show();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        listener->forget();
        panel.fraError()->show();
        EXPECT_TRUE(hear(alert, QStringLiteral(u"帳號或密碼錯誤")));
        settle();
        EXPECT_EQ(spoken(alert), QStringList{QStringLiteral(u"帳號或密碼錯誤")});
        panel.fraError()->hide();
    }
}

TEST_F(AnnouncementsAtspiTest, TheLockOutIsSpokenOnceAndItsFocusedNoticeCountsDown)
{
    ui::FrmErrTooMany lockOut(nullptr);
    lockOut.findChild<QTimer*>(QStringLiteral("Timer1"))->stop(); // the test says when a second passes
    lockOut.show();
    EXPECT_TRUE(hear(alert, QStringLiteral(u"輸入錯誤太多次，系統鎖定 10 秒")));
    lockOut.Timer1_Timer();
    lockOut.Timer1_Timer();
    const QString left = QStringLiteral(u"輸入錯誤太多次，系統鎖定 8 秒");
    EXPECT_TRUE(listener->waitFor([&](const AtspiListener::Heard& heard) {
        return heard.kind == u"accessible-name" && heard.name == left;
    })) << "the focused notice's name must follow the count";
    ASSERT_NE(lockOut.focusWidget(), nullptr);
    EXPECT_EQ(lockOut.focusWidget()->accessibleName(), left);
    settle();
    EXPECT_EQ(spoken(alert).size(), 1);
}

TEST_F(AnnouncementsAtspiTest, ThePlayerSpeaksTheWaitTheResumeAndTheCountdownOnceEach)
{
    ui::StartMediaPlayerPlayback(forms, address, part);
    ui::FrmWMPPlayer* window = forms.wmpPlayer();
    ASSERT_NE(window, nullptr);
    FakePlayback& playback = players.lastMediaPlayer->fakePlayback;
    window->resize(800, 600);
    window->show();
    EXPECT_EQ(listener->roleOf(window), QStringLiteral("frame"));

    window->setPart(part, 65000);
    EXPECT_TRUE(hear(notification, QStringLiteral(u"從 1:05 繼續播放\n按 Home 或點這裡從頭播放")));

    // The start's own wait ends with the first picture. The spinner turns many times in a wait; the
    // wait is spoken once.
    auto* note = window->findChild<ui::WaitNote*>();
    ASSERT_NE(note, nullptr);
    playback.position = 65000;
    emit playback.positionChanged(65000);
    ASSERT_FALSE(note->isWaiting());
    listener->forget();
    note->setEngineWaiting(true);
    EXPECT_TRUE(hear(notification, QStringLiteral(u"影片載入中")));
    note->check();
    note->check();
    settle();
    EXPECT_EQ(spoken(notification), QStringList{QStringLiteral(u"影片載入中")});
    note->setEngineWaiting(false);

    // The countdown's note changes every second; it is spoken when it appears.
    listener->forget();
    window->setNextPart([] {});
    playback.duration = 66000;
    for (const qint64 ms : {65500, 66000}) {
        playback.position = ms;
        emit playback.positionChanged(ms);
    }
    emit playback.ended();
    const QString countdown = QStringLiteral(u"下一片 5…\n點一下或按 Esc 取消");
    EXPECT_TRUE(hear(notification, countdown));
    ASSERT_NE(window->nextPartNote(), nullptr);
    settle();
    EXPECT_EQ(spoken(notification), QStringList{countdown});
}

} // namespace
