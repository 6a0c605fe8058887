/*
 * Tests the login panel's handling of credentials through LoginFixture, whose helpers enter wrong
 * logins, end the pause after a wrong entry, and read the wrong-entry count (errCount) and the
 * lock-out count (errTimes). The tests cover lock-outs that grow longer each time, the pause that
 * shows an error banner before clearing the fields, focus moving on from the student number, the
 * password field's protections, and a second login started from within the pause of a wrong one.
 */
#include "LoginFixture.h"

#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/PicturePanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace qk::test {
namespace {

using platform::Pointer;

// Two wrong entries only count; the third resets errCount to 0, adds one lock-out, and counts down
// from 10 times the number of lock-outs so far, so the second lock-out starts at 20.
TEST_F(LoginFixture, EveryThirdWrongEntryLocksOutTenSecondsLongerThanTheLast)
{
    wrongEntries(2);
    EXPECT_EQ(errCount(), 2);
    EXPECT_EQ(errTimes(), 0);
    EXPECT_TRUE(lockOuts.countdowns.empty());

    wrongEntries(1);
    ASSERT_EQ(lockOuts.countdowns.size(), 1u);
    EXPECT_EQ(lockOuts.countdowns[0], countdownFrom(10));
    EXPECT_EQ(errCount(), 0);
    EXPECT_EQ(errTimes(), 1);

    wrongEntries(3);
    ASSERT_EQ(lockOuts.countdowns.size(), 2u);
    EXPECT_EQ(lockOuts.countdowns[1], countdownFrom(20));
    EXPECT_EQ(errTimes(), 2);
    // Never more than one lock-out window is open at the same time.
    EXPECT_EQ(lockOuts.mostWindowsAtOnce, 1);
}

// A successful login clears errCount but keeps errTimes, so the next lock-out is longer.
TEST_F(LoginFixture, SuccessResetsOnlyTheWrongEntryCount)
{
    wrongEntries(2);
    scriptSuccess();
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));
    EXPECT_EQ(errCount(), 0);
    ResetToLogin(window);

    wrongEntries(2);
    EXPECT_TRUE(lockOuts.countdowns.empty());
    wrongEntries(1);
    ASSERT_EQ(lockOuts.countdowns.size(), 1u);
    EXPECT_EQ(lockOuts.countdowns[0], countdownFrom(10));

    // Logout and login keep the lock-out count: the next lock-out is longer.
    wrongEntries(3);
    ASSERT_EQ(lockOuts.countdowns.size(), 2u);
    EXPECT_EQ(lockOuts.countdowns[1], countdownFrom(20));
}

TEST_F(LoginFixture, WrongEntryShowsTheBannerForAPauseThenClearsTheFields)
{
    // The pointer is set busy first, so the test shows it is put back to the default during the
    // pause.
    doubles.pointer.set(Pointer::Hourglass);
    txtSN()->setText(QStringLiteral("12345"));
    txtPass()->setText(QStringLiteral("ab"));
    QTest::keyClick(txtPass(), Qt::Key_Enter); // Enter logs in with fewer than four characters

    // The handler has returned; the banner stays for the pause, and the window with it.
    EXPECT_FALSE(window.picLogin().fraError()->isHidden());
    // The pause is a named 1500 ms timer on the credentials object; endPause ends it without
    // waiting.
    const auto* pause = login.credentials().findChild<QTimer*>(QStringLiteral("wrongEntryPause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isActive());
    EXPECT_EQ(pause->interval(), 1500);
    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    endPause();
    EXPECT_TRUE(window.picLogin().fraError()->isHidden());
    EXPECT_TRUE(txtSN()->text().isEmpty());
    EXPECT_TRUE(txtPass()->text().isEmpty());
    EXPECT_EQ(window.focusWidget(), txtSN());
    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    // The wrong entry is counted once, even though the fields were cleared when the pause ended.
    EXPECT_EQ(errCount(), 1);
}

TEST_F(LoginFixture, StudentNumberOfFullLengthMovesOnToAnEmptyPassword)
{
    txtPass()->setText(QStringLiteral("xy"));
    txtSN()->setFocus();
    // Only six typed characters move focus on; text set at once at seven characters changes
    // neither focus nor the password.
    txtSN()->setText(QStringLiteral("1234567")); // pasted, too long: nothing moves
    EXPECT_EQ(txtPass()->text(), QStringLiteral("xy"));
    EXPECT_EQ(window.focusWidget(), txtSN());

    txtSN()->clear();
    // Reaching six characters clears the password before focus moves to it.
    QTest::keyClicks(txtSN(), QStringLiteral("123456"));
    EXPECT_TRUE(txtPass()->text().isEmpty());
    EXPECT_EQ(window.focusWidget(), txtPass());

    txtPass()->setText(QStringLiteral("xyz"));
    QTest::mouseClick(window.picLogin().cmdClear(), Qt::LeftButton);
    EXPECT_TRUE(txtSN()->text().isEmpty());
    EXPECT_TRUE(txtPass()->text().isEmpty());
    EXPECT_EQ(window.focusWidget(), txtSN());
    // Clearing the fields sends no request.
    EXPECT_TRUE(doubles.http.requests().isEmpty());
}

TEST_F(LoginFixture, PasswordFieldGivesNothingAway)
{
    QLineEdit* field = txtPass();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    const Qt::InputMethodHints hints = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText;
    // All three hints must be present; other hints may be set as well.
    EXPECT_EQ(field->inputMethodHints() & hints, hints);
    EXPECT_EQ(field->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(field->dragEnabled());

    QApplication::clipboard()->setText(QStringLiteral("before"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("se"));
    EXPECT_EQ(field->displayText(), QStringLiteral("**"));
    field->selectAll();
    QTest::keySequence(field, QKeySequence::Copy);
    QTest::keySequence(field, QKeySequence::Cut);
    // Copy and cut on the password field leave the clipboard as it was.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // A password cleared by a wrong entry or removed by the student cannot be brought back.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("se"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keySequence(field, QKeySequence::Undo);
    // Undo does not bring back the deleted character, so "se" stays "s".
    EXPECT_EQ(field->text(), QStringLiteral("s"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keySequence(field, QKeySequence::Undo);
    QTest::keySequence(field, QKeySequence::Undo);
    // Undo after clearing does not restore anything either.
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(LoginFixture, ResetToLoginEmptiesTheLoginPanel)
{
    scriptSuccess();
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));
    window.picPlayer()->show();
    window.picDisk().show();
    // Set directly, so the test can show that errTimes follows it and that ResetToLogin leaves it
    // unchanged.
    state.session.lockOuts = 2;

    ResetToLogin(window);

    EXPECT_TRUE(txtSN()->text().isEmpty());
    EXPECT_TRUE(txtPass()->text().isEmpty());
    EXPECT_TRUE(state.stuSN.isEmpty());
    EXPECT_TRUE(state.stuName.isEmpty());
    EXPECT_FALSE(window.picLogin().isHidden());
    EXPECT_TRUE(window.picClass().isHidden());
    EXPECT_TRUE(window.picPlayer()->isHidden());
    EXPECT_TRUE(window.picDisk().isHidden());
    EXPECT_EQ(window.focusWidget(), txtSN());
    EXPECT_EQ(errCount(), 0);
    EXPECT_EQ(errTimes(), 2);
}

// A wrong entry whose pause lets the student type the fourth password character: that login runs
// inside the pause, and the pause ends once for both.
struct NestedCase {
    // Wrong entries made before the nested pair.
    int earlierWrongEntries;
    int errCountAfter;
    std::size_t lockOuts;
};

// Names the case in gtest's output by its count of earlier entries.
void PrintTo(const NestedCase& row, std::ostream* out)
{
    *out << row.earlierWrongEntries << " earlier";
}

class NestedWrongEntryTest : public LoginFixture, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedWrongEntryTest, CountsBothAndLocksOutAtMostOnce)
{
    const NestedCase row = GetParam();
    wrongEntries(row.earlierWrongEntries);
    // Scripted replies for each password, so both the three-character login and the four-character
    // one fail.
    doubles.http.replyNext(QStringLiteral("-1"), loginUrl(QStringLiteral("123456"), QStringLiteral("abc")));
    doubles.http.replyNext(QStringLiteral("-1"), loginUrl(QStringLiteral("123456"), QStringLiteral("abcd")));
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abc"));
    clickOK();
    // Typed inside the pause: the fourth character starts the next login there and then.
    QTest::keyClick(txtPass(), Qt::Key_D, Qt::NoModifier);
    endPause();

    // Exactly two requests: the nested login does not send a second request for the first
    // password.
    EXPECT_EQ(doubles.http.requests().size(), 2);
    EXPECT_EQ(errCount(), row.errCountAfter);
    EXPECT_EQ(lockOuts.countdowns.size(), row.lockOuts);
    EXPECT_EQ(lockOuts.mostWindowsAtOnce, row.lockOuts > 0 ? 1 : 0);
    EXPECT_TRUE(window.picLogin().fraError()->isHidden());
    EXPECT_TRUE(txtSN()->text().isEmpty());
    EXPECT_TRUE(txtPass()->text().isEmpty());
    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    EXPECT_FALSE(window.picLogin().isHidden());
}

// With no earlier entries the two nested wrong entries just count to 2; with one earlier entry the
// second nested entry is the third wrong entry and locks out once. With two earlier entries the
// count still ends at 0 after a single lock-out.
INSTANTIATE_TEST_SUITE_P(Reentry, NestedWrongEntryTest,
                         ::testing::Values(NestedCase{0, 2, 0}, NestedCase{1, 0, 1}, NestedCase{2, 0, 1}),
                         [](const auto& info) {
                             return "AfterWrongEntries" + std::to_string(info.param.earlierWrongEntries);
                         });

TEST_F(LoginFixture, LoginThatSucceedsInsideAWrongEntryPauseKeepsItsPassword)
{
    doubles.http.replyNext(QStringLiteral("-1"), loginUrl(QStringLiteral("123456"), QStringLiteral("abc")));
    scriptSuccess();
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abc"));
    clickOK();
    // Typed inside the pause: the fourth character starts the next login there and then.
    QTest::keyClick(txtPass(), Qt::Key_D, Qt::NoModifier);
    endPause();

    // Request 0 is the failed login and 1 the successful one, so request 2 is the class list, sent
    // with the password typed during the pause.
    EXPECT_EQ(doubles.http.requests().at(2), classListUrl(QStringLiteral("123456"), QStringLiteral("abcd")));
    EXPECT_FALSE(window.picClass().isHidden());
    EXPECT_TRUE(window.picLogin().isHidden());
    EXPECT_TRUE(window.picLogin().fraError()->isHidden());
    // The class panel goes on sending this password with every request.
    EXPECT_EQ(txtPass()->text(), QStringLiteral("abcd"));
    EXPECT_EQ(txtSN()->text(), QStringLiteral("123456"));
    EXPECT_EQ(errCount(), 0);
    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    // The failed login inside the pause counted, but it neither locked out nor left errCount
    // raised after the success.
    EXPECT_TRUE(lockOuts.countdowns.empty());
}

} // namespace
} // namespace qk::test
