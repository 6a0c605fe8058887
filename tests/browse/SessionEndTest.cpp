/*
 * Drives the end of a browsing session through the fixture: going home, logging out, closing the
 * window, the closing survey and the keep-alive timer. A pending end record holds one address for
 * the school and one for the media server. Home sends both copies, while logout and closing send
 * only the school's. The http double is primed with replies or failures before each action, and
 * its request log is compared from a count taken just before the action, so loops over the pending
 * and not-pending cases can share one fixture. Message boxes are expected before they appear, each
 * with the answer the test wants.
 */
#include "BrowseFixture.h"

#include "platform/MousePointer.h"

#include <QTest>
#include <QTimer>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// The school copy and the media copy differ only in host. Replies are matched to each copy by its
// full address.
const QString kEndRecord =
    u"http://school.invalid/SaveStuLogout.aspx?Code=1237&StuSN=7654321&StuPass=pw99&MovieID=M42&ClassID=C7&Flag=2&key=1"_q;
const QString kEndRecordAtMedia =
    u"http://media.invalid/SaveStuLogout.aspx?Code=1237&StuSN=7654321&StuPass=pw99&MovieID=M42&ClassID=C7&Flag=2&key=1"_q;
// Both questions must match the shown text exactly, because boxes.expect checks the text.
const QString kLogoutQuestion = u"確定要登出?"_q;
const QString kHomeQuestion = u"這樣會結束正在播放的影片, 確定要回首頁?"_q;

class SessionEndTest : public BrowseFixture {
protected:
    // The disk panel on display after an opened lesson, its end record pending (or not).
    void onDiskPanel(bool withPendingRecord)
    {
        // Twelve lessons of status 2 fill three pages. Two steps forward reach the last page, so
        // the home tests can see the list come back to page 1.
        showLessons(numberedLessons(QStringList(12, u"2"_q)));
        grid->cmdNext_Click();
        grid->cmdNext_Click();
        // The panels are switched by hand to the state that opening a lesson leaves.
        panel().hide();
        disks().show();
        // Resetting in the not-pending case keeps a record set by an earlier loop round from
        // leaking into this one.
        if (withPendingRecord)
            state.session.pendingEnd = EndRecord{kEndRecord, kEndRecordAtMedia};
        else
            state.session.pendingEnd.reset();
    }
};

TEST_F(SessionEndTest, HomeSendsThePendingRecordToBothServersOnce)
{
    for (const bool withPending : {true, false}) {
        SCOPED_TRACE(withPending ? "pending" : "nothing pending");
        onDiskPanel(withPending);
        // Only the requests sent after this count belong to the current round.
        const qsizetype before = doubles.http.requests().size();
        if (withPending) {
            doubles.http.replyNext(u"OK"_q, kEndRecord);
            doubles.http.replyNext(u"OK"_q, kEndRecordAtMedia);
        }
        sessionEnd->lblPrevious_Click();
        sessionEnd->lblPrevious_Click(); // a second back sends nothing

        const QStringList sent = doubles.http.requests().mid(before);
        EXPECT_EQ(sent, (withPending ? QStringList{kEndRecord, kEndRecordAtMedia} : QStringList{}));
        // Once the record is sent, pending() no longer reports an address.
        EXPECT_FALSE(pending().startsWith(u"http://"_q));
        // Home brings back the lesson panel and hides both the disk panel and the login panel.
        EXPECT_FALSE(panel().isHidden());
        EXPECT_TRUE(disks().isHidden());
        EXPECT_TRUE(window->picLogin().isHidden());
        // Page 1 is on display and the paging buttons step from it.
        EXPECT_EQ(window->fields().currentPage, 1);
        EXPECT_EQ(panel().lblWeek(0)->text(), u"第1課"_q);
    }
}

// Whether a record is pending is the record's own state, not the look of its address: a school
// served over https keeps its end records, and each server gets the copy made for it.
TEST_F(SessionEndTest, TheEndRecordGoesToEachServerWhateverItsAddressLooksLike)
{
    const QString atSchool = u"https://school.invalid/SaveStuLogout.aspx?Code=1&StuSN=school.invalid&key=2"_q;
    const QString atMedia = u"https://media.invalid/SaveStuLogout.aspx?Code=1&StuSN=school.invalid&key=2"_q;
    state.session.pendingEnd = EndRecord{atSchool, atMedia};
    doubles.http.replyNext(u"OK"_q);
    doubles.http.replyNext(u"OK"_q);
    sessionEnd->lblMain_Click();
    // Both copies go out in order, school first, and the pending record is cleared.
    EXPECT_EQ(doubles.http.requests(), (QStringList{atSchool, atMedia}));
    EXPECT_FALSE(state.session.pendingEnd.has_value());

    // And at closing, to the school.
    state.session.pendingEnd = EndRecord{atSchool, atMedia};
    doubles.http.replyNext(u"OK"_q);
    // Form_Unload sends only the school copy, which makes the third request in the log.
    sessionEnd->Form_Unload();
    EXPECT_EQ(doubles.http.requests().size(), 3);
    EXPECT_EQ(doubles.http.requests().last(), atSchool);
}

TEST_F(SessionEndTest, HomeFailuresOnTheWireAreIgnoredAndNothingStaysPending)
{
    onDiskPanel(true);
    // Both sends fail, yet the lesson panel still returns and the pointer is back to the default,
    // so a failure leaves no busy pointer behind.
    doubles.http.failNext(u"無法連線"_q, kEndRecord);
    doubles.http.failNext(u"無法連線"_q, kEndRecordAtMedia);
    sessionEnd->lblMain_Click();
    EXPECT_FALSE(pending().startsWith(u"http://"_q));
    EXPECT_FALSE(panel().isHidden());
    EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
}

TEST_F(SessionEndTest, HomeWhileNobodyIsLoggedInShowsTheLoginPanelOnly)
{
    // With no student number, home sends nothing and leaves the pending record in place. It only
    // shows the login panel.
    state.stuSN.clear();
    setPending(kEndRecord);
    sessionEnd->lblMain_Click();
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_FALSE(window->picLogin().isHidden());
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(disks().isHidden());
    EXPECT_EQ(pending(), kEndRecord);
}

TEST_F(SessionEndTest, HomeWhileAPlayerIsOpenAsksFirst)
{
    onDiskPanel(true);
    playerOpen = true;
    // Cancel at the question leaves everything as it was: no request is sent, the player is not
    // closed and the disk panel stays shown.
    doubles.boxes.expect(kHomeQuestion, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Cancel);
    sessionEnd->lblMain_Click();
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_EQ(playerCloses, 0);
    EXPECT_FALSE(disks().isHidden());
    EXPECT_EQ(pending(), kEndRecord);

    // Ok closes the player once and then sends both copies.
    doubles.boxes.expect(kHomeQuestion, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    doubles.http.replyNext(u"OK"_q, kEndRecord);
    doubles.http.replyNext(u"OK"_q, kEndRecordAtMedia);
    sessionEnd->lblMain_Click();
    EXPECT_EQ(playerCloses, 1);
    EXPECT_FALSE(panel().isHidden());
}

TEST_F(SessionEndTest, LogoutSendsThePendingRecordToTheSchoolOnlyAndForgetsTheLessons)
{
    for (const bool withPending : {true, false}) {
        SCOPED_TRACE(withPending ? "pending" : "nothing pending");
        state.stuSN = u"7654321"_q;
        onDiskPanel(withPending);
        // The point label, a selected class, a disk and an open player give logout something to
        // clear.
        panel().lblPoint()->setText(u"(剩3點)"_q);
        selectClass(u"G1;C7;G01"_q);
        setDisk(0, u"1.mp4"_q);
        playerOpen = true;
        const qsizetype before = doubles.http.requests().size();
        const int resetsBefore = resets;
        if (withPending)
            doubles.http.replyNext(u"OK"_q, kEndRecord);
        doubles.boxes.expect(kLogoutQuestion, BoxIcon::Question, BoxButtons::OkCancel);
        window->show();
        // Logout is reached by a real mouse click on the window's label rather than by calling the
        // handler.
        QTest::mouseClick(window->lblLogOut(), Qt::LeftButton);

        // Logout sends only the school copy.
        EXPECT_EQ(doubles.http.requests().mid(before), (withPending ? QStringList{kEndRecord} : QStringList{}));
        EXPECT_FALSE(pending().startsWith(u"http://"_q));
        // Each confirmed logout adds exactly one reset.
        EXPECT_EQ(resets, resetsBefore + 1);
        EXPECT_FALSE(playerOpen);
        EXPECT_TRUE(grid->lessons().isEmpty());
        EXPECT_TRUE(grid->shown().isEmpty());
        EXPECT_TRUE(panel().lblWeek(0)->text().isEmpty());
        EXPECT_TRUE(panel().lblPoint()->text().isEmpty());
        // Nor the classes' identifiers, the opened lesson and the password, which the next login does
        // not replace until it gets that far.
        EXPECT_TRUE(state.session.classes.isEmpty());
        EXPECT_FALSE(state.session.opened.has_value());
        EXPECT_TRUE(state.session.requestPassword.isEmpty());
        EXPECT_FALSE(state.session.points.has_value());
    }
}

TEST_F(SessionEndTest, LogoutFailureOnTheWireStillLogsOut)
{
    // A failed send still counts as a logout: one reset is made and nothing stays pending.
    onDiskPanel(true);
    doubles.http.failNext(u"無法連線"_q, kEndRecord);
    doubles.boxes.expect(kLogoutQuestion, BoxIcon::Question, BoxButtons::OkCancel);
    sessionEnd->lblLogOut_Click();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(pending().startsWith(u"http://"_q));
}

TEST_F(SessionEndTest, CancelAtTheLogoutQuestionChangesNothing)
{
    onDiskPanel(true);
    // With Cancel, no request is sent, no reset is made, the record stays pending and all twelve
    // lessons remain.
    doubles.boxes.expect(kLogoutQuestion, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Cancel);
    sessionEnd->lblLogOut_Click();
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_EQ(pending(), kEndRecord);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(grid->lessons().size(), 12);
}

TEST_F(SessionEndTest, ClosingSendsThePendingRecordOnceAndUnloadsTheOtherWindows)
{
    for (const bool withPending : {true, false}) {
        SCOPED_TRACE(withPending ? "pending" : "nothing pending");
        // Each round gets a fresh window, because the previous round closed its window.
        rebuild();
        const qsizetype before = doubles.http.requests().size();
        onDiskPanel(withPending);
        if (withPending)
            doubles.http.failNext(u"無法連線"_q, kEndRecord); // a failure must not keep the window open
        window->show();
        // Closing twice must send the record once and unload the other windows once.
        window->close();
        window->close();

        EXPECT_EQ(doubles.http.requests().mid(before), (withPending ? QStringList{kEndRecord} : QStringList{}));
        doubles.http.verify();
        EXPECT_FALSE(pending().startsWith(u"http://"_q));
        // Closing stops the keep-alive timer.
        EXPECT_FALSE(window->Timer2()->isActive());
        EXPECT_EQ(otherUnloads, 1);
        EXPECT_TRUE(surveyOffers.isEmpty()); // edition L059
        // The loop zeroes these counters itself before the next round.
        playerCloses = otherUnloads = 0;
    }
}

TEST_F(SessionEndTest, ClosingSaysInTheWindowThatItSendsTheEndRecordWhileItWaits)
{
    onDiskPanel(true);
    window->show();
    doubles.http.replyNext(u"OK"_q, kEndRecord);
    QString noteText;
    QColor behindTheText;
    bool noteInsideTheWindow = false;
    // The lambda runs while the request for the end record is waiting. The note is inspected then,
    // because closing removes it afterwards.
    doubles.http.actDuringWait(kEndRecord, [&] {
        const auto* note = window->findChild<QLabel*>(u"lblClosingNote"_q);
        if (!note || !note->isVisible())
            return;
        noteText = note->text();
        const QRect where(note->mapTo(window.get(), QPoint()), note->size());
        noteInsideTheWindow = window->rect().contains(where);
        // What the window paints there now, a little inside the note's frame.
        behindTheText = window->grab().toImage().pixelColor(where.topLeft() + QPoint(6, 6));
    });
    window->close();

    EXPECT_EQ(noteText, u"正在送出結束紀錄…"_q);
    EXPECT_TRUE(noteInsideTheWindow);
    // The sampled pixel must be the note's background colour, so the note is actually painted on
    // top and not merely present.
    EXPECT_EQ(behindTheText, QColor(255, 255, 192));
    EXPECT_EQ(doubles.http.requests(), QStringList{kEndRecord});
    // The note is gone once closing finishes, and the pointer is back to the default.
    EXPECT_EQ(window->findChild<QLabel*>(u"lblClosingNote"_q), nullptr);
    EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
}

TEST_F(SessionEndTest, SurveyAtClosingOnlyWhenItsConditionsHold)
{
    // Only the first row meets every condition. Each other row breaks exactly one: the school
    // code, the student number, the in-class edition, no video opened, or a restart.
    const struct {
        const char* name;
        QString custCode;
        QString stuSN;
        bool inClass;
        bool videoOpened;
        bool restarting;
        bool offered;
    } cases[] = {
        {"all conditions", u"L001"_q, u"7654321"_q, false, true, false, true},
        {"another school", u"L059"_q, u"7654321"_q, false, true, false, false},
        {"nobody logged in", u"L001"_q, {}, false, true, false, false},
        {"in-class edition", u"L001"_q, u"7654321"_q, true, true, false, false},
        {"no video opened", u"L001"_q, u"7654321"_q, false, false, false, false},
        {"restarting after an update", u"L001"_q, u"7654321"_q, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        state.custCode = c.custCode;
        // The edition's survey flag is taken from editionFor, so it follows the row's school code
        // and in-class choice.
        state.edition.surveyAtClose = editionFor(c.custCode, c.inClass).surveyAtClose;
        state.stuSN = c.stuSN;
        state.inClassEdition = c.inClass;
        surveyOffers.clear();
        if (c.videoOpened)
            sessionEnd->markVideoOpened();
        if (c.restarting)
            sessionEnd->markClosingForRestart();
        window->close();
        // When offered, the survey receives the student number.
        EXPECT_EQ(surveyOffers, (c.offered ? QStringList{u"7654321"_q} : QStringList{}));
    }
}

TEST_F(SessionEndTest, KeepAliveEveryTenMinutesWhileAPlayerIsOpen)
{
    // Without a player, the tick counter stays at zero however often the timer fires.
    for (int minute = 0; minute < 5; ++minute)
        sessionEnd->Timer2_Timer();
    EXPECT_EQ(state.session.keepAliveTicks, 0) << "no player, no counting";

    playerOpen = true;
    // Two keep-alive answers are primed, for minutes 10 and 20, and the second one is a failure.
    doubles.http.replyNext(u"1"_q, kMedia + u"/KeepSession.aspx?key="_q);
    doubles.http.failNext(u"無法連線"_q, kMedia + u"/KeepSession.aspx?key="_q);
    // Every tenth tick sends one request and the counter wraps to zero. After minute 10 there is
    // one request and 0 ticks, after minute 15 still one and 5 ticks, and after minute 20 two
    // requests and 0 ticks. The failed second request does not stop the counting.
    for (int minute = 1; minute <= 20; ++minute) {
        sessionEnd->Timer2_Timer();
        EXPECT_EQ(doubles.http.requests().size(), minute / 10) << "minute " << minute;
        EXPECT_EQ(state.session.keepAliveTicks, minute % 10) << "minute " << minute;
    }
}

} // namespace
} // namespace qk::test
