// The scripted doubles are what every other test leans on: they must fail loudly when a box or a
// request was not declared, and when a declared one never came.
#include "platform/Error.h"
#include "support/TestServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using qk::platform::BoxAnswer;
using qk::platform::BoxButtons;
using qk::platform::BoxIcon;
using qk::test::ScriptedMessageBoxes;
using qk::test::ScriptedTransport;

namespace {

// EXPECT_NONFATAL_FAILURE cannot use the test's local variables, so each helper returns what show
// answered through this global.
BoxAnswer g_answer = BoxAnswer::Ok;

// show comes with no matching declaration, so the double reports a failure and, as the test
// checks, answers Cancel.
void showUndeclaredBox()
{
    ScriptedMessageBoxes boxes;
    g_answer = boxes.show(QStringLiteral("意外的訊息"), BoxIcon::Information);
}

// Same text and buttons as declared, only the icon differs: a mismatch on any one of these counts
// as a different box.
void showDifferentIcon()
{
    ScriptedMessageBoxes boxes;
    boxes.expect(QStringLiteral("確定要補課嗎？"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    g_answer = boxes.show(QStringLiteral("確定要補課嗎？"), BoxIcon::Information, BoxButtons::OkCancel);
}

// The failure comes from the double's destructor at the end of this scope, since the declared box
// was never shown.
void leaveDeclaredBoxUnshown()
{
    ScriptedMessageBoxes boxes;
    boxes.expect(QStringLiteral("沒有出現的訊息"), BoxIcon::Error);
}

void requestUnscripted()
{
    ScriptedTransport http;
    try {
        // The double reports the unscripted request as a failure and may also throw qk::Error;
        // catching it keeps the reported failure as the only outcome checked.
        http.getText(QStringLiteral("http://l059.school.invalid/StuLogin.aspx?a=1"));
    } catch (const qk::Error&) {
    }
}

void leaveReplyUnused()
{
    ScriptedTransport http;
    // As with the boxes, the unused reply is reported when the transport is destroyed.
    http.replyOnce(QStringLiteral("http://media.invalid/"), QStringLiteral("OK"));
}

} // namespace

TEST(ScriptedMessageBoxes, AnswersDeclaredBoxesInOrder)
{
    ScriptedMessageBoxes boxes;
    // expect returns the double, so declarations chain. expectContaining needs only part of the
    // text, and a box declared without an answer answers Ok, as the second show below gets.
    boxes.expect(QStringLiteral("確定要補課嗎？"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Cancel)
        .expectContaining(QStringLiteral("無法連線"), BoxIcon::Error);
    EXPECT_EQ(boxes.show(QStringLiteral("確定要補課嗎？"), BoxIcon::Question, BoxButtons::OkCancel), BoxAnswer::Cancel);
    EXPECT_EQ(boxes.show(QStringLiteral(":無法連線到伺服器"), BoxIcon::Error), BoxAnswer::Ok);
    // pending counts declared boxes not yet shown; shown keeps every box that was shown, in order.
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST(ScriptedMessageBoxes, FailsOnUndeclaredOrDifferentBoxAndAnswersCancel)
{
    g_answer = BoxAnswer::Ok;
    EXPECT_NONFATAL_FAILURE(showUndeclaredBox(), "unexpected message box");
    EXPECT_EQ(g_answer, BoxAnswer::Cancel);

    g_answer = BoxAnswer::Ok;
    // The failure text names the declared box's text and icon, so the mismatch can be read from
    // it.
    EXPECT_NONFATAL_FAILURE(showDifferentIcon(), "expected \"確定要補課嗎？\" icon Question");
    EXPECT_EQ(g_answer, BoxAnswer::Cancel);
}

TEST(ScriptedMessageBoxes, FailsWhenADeclaredBoxNeverCame)
{
    EXPECT_NONFATAL_FAILURE(leaveDeclaredBoxUnshown(), "never shown");
}

TEST(ScriptedTransport, AnswersInOrderThenByLongestPrefixAndRecordsEveryUrl)
{
    ScriptedTransport http;
    // Trace: request 1 takes replyNext whatever its URL; request 2 matches the longer StuLogin
    // prefix and gets "once"; once used, request 3 falls back to the shorter "school" prefix;
    // MovieList beats the school prefix by length; the media request throws the scripted failure.
    http.replyNext(QStringLiteral("first"));
    http.replyAlways(QStringLiteral("http://l059.school.invalid/"), QStringLiteral("school"));
    http.replyAlways(QStringLiteral("http://l059.school.invalid/MovieList.aspx"), QStringLiteral("movies"));
    http.replyOnce(QStringLiteral("http://l059.school.invalid/StuLogin.aspx"), QStringLiteral("once"));
    http.failOnce(QStringLiteral("http://media.invalid/"), QStringLiteral("無法連線"));

    EXPECT_EQ(http.getText(QStringLiteral("http://l059.school.invalid/StuLogin.aspx?x")), u"first");
    EXPECT_EQ(http.getText(QStringLiteral("http://l059.school.invalid/StuLogin.aspx?x")), u"once");
    EXPECT_EQ(http.getText(QStringLiteral("http://l059.school.invalid/StuLogin.aspx?x")), u"school");
    EXPECT_EQ(http.getText(QStringLiteral("http://l059.school.invalid/MovieList.aspx?y")), u"movies");
    try {
        http.getText(QStringLiteral("http://media.invalid/KeepSession.aspx"));
        ADD_FAILURE() << "a scripted failure must throw";
    } catch (const qk::Error& error) {
        EXPECT_EQ(error.description(), u"無法連線");
    }
    // The failed request is still recorded, making five in all.
    EXPECT_EQ(http.requests().size(), 5);
    EXPECT_EQ(http.requests().last(), u"http://media.invalid/KeepSession.aspx");
}

TEST(ScriptedTransport, FailsOnUnscriptedRequestsAndUnusedReplies)
{
    // The failure text carries the full URL, query string included.
    EXPECT_NONFATAL_FAILURE(requestUnscripted(), "unscripted request http://l059.school.invalid/StuLogin.aspx?a=1");
    EXPECT_NONFATAL_FAILURE(leaveReplyUnused(), "never requested");
}

TEST(FakeProcessServices, EndingTheProcessThrowsInsteadOfExiting)
{
    qk::test::TestServices doubles;
    // endProcessNow throws ProcessEnded instead of ending the test run, and the double counts each
    // call.
    EXPECT_THROW(doubles.services.process.endProcessNow(3), qk::test::ProcessEnded);
    EXPECT_EQ(doubles.process.ends(), 1);
}
