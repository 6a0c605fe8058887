// What the student does while the login waits for the school's server, and where the keyboard goes
// once the login has moved on to the class panel.

#include "LoginFixture.h"

#include "net/Md5.h"
#include "platform/MessageBoxes.h"
#include "ui/main/BrowseHooks.h"
#include "ui/main/ClassBrowser.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LessonOpener.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Page addresses the HTTP double matches against; requestsTo counts the requests containing them.
const QString kLogin = QStringLiteral("http://school.invalid/StuLogin.aspx");
const QString kClassList = QStringLiteral("http://school.invalid/ClassList1.aspx");

// The keyboard's keys go to the focused control of the active window, or to the window itself.
QWidget* keyboardTarget(QWidget& window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &window;
}

class LoginWaitTest : public LoginFixture {
protected:
    LoginWaitTest()
    {
        // The lesson opener's video check always passes in these tests.
        hooks.checkLessonVideos = [] { return true; };
    }

    void typeWhereTheKeyboardIs(const QString& keys) { QTest::keyClicks(keyboardTarget(window), keys); }
    void pressEnterWhereTheKeyboardIs() { QTest::keyClick(keyboardTarget(window), Qt::Key_Return); }

    // Lets everything the window system or the wait kept for later arrive.
    static void deliverPending()
    {
        // Several turns, so events posted while handling earlier ones are delivered too.
        for (int turn = 0; turn < 10; ++turn)
            QApplication::processEvents();
    }

    void typeLogin(const QString& password)
    {
        QTest::keyClicks(txtSN(), QStringLiteral("123456"));
        QTest::keyClicks(txtPass(), password); // the fourth character logs in
        // Lets the lock-out driver and anything queued during the login's waits run before the
        // test checks.
        deliverPending();
    }

    QString digest(const QString& password) const { return net::Md5Hex(password + deployment.passwordSalt); }

    qsizetype requestsTo(const QString& page) const { return doubles.http.requests().filter(page).size(); }

    ui::BrowseHooks hooks;
    ui::LessonGrid grid{window};
    ui::ClassBrowser classes{window, grid};
    ui::LessonOpener opener{window, grid, classes, hooks};
};

TEST_F(LoginWaitTest, EnterPressedDuringASlowLoginSendsNoSecondLogin)
{
    scriptSuccess(QStringLiteral("1,王小明"), QStringLiteral("X;C1,數學<br/>"));
    // Every other request to the school host gets an empty reply, so requests after the class
    // panel opens still find one.
    doubles.http.replyAlways(QStringLiteral("http://school.invalid/"), QString());
    // Enter pressed twice during the login request and once during the class-list request must not
    // start another login; each page is requested once.
    doubles.http.actDuringWait(kLogin, [this] {
        pressEnterWhereTheKeyboardIs();
        pressEnterWhereTheKeyboardIs();
    });
    doubles.http.actDuringWait(kClassList, [this] { pressEnterWhereTheKeyboardIs(); });

    typeLogin(QStringLiteral("abcd"));

    EXPECT_EQ(requestsTo(kLogin), 1);
    EXPECT_EQ(requestsTo(kClassList), 1);
    EXPECT_TRUE(window.picClass().isVisible());
    EXPECT_EQ(errCount(), 0);
}

TEST_F(LoginWaitTest, AWrongPasswordWithEnterDuringTheWaitCountsOnce)
{
    doubles.http.replyNext(QStringLiteral("-1"), kLogin);
    // Enter during the wait for a wrong password must neither resend nor count the entry twice, so
    // one wrong entry stays short of a lock-out.
    doubles.http.actDuringWait(kLogin, [this] { pressEnterWhereTheKeyboardIs(); });

    typeLogin(QStringLiteral("9999"));

    EXPECT_EQ(requestsTo(kLogin), 1);
    EXPECT_EQ(errCount(), 1);
    EXPECT_TRUE(lockOuts.countdowns.empty());
}

TEST_F(LoginWaitTest, KeysTypedDuringTheWaitsChangeNoFieldAndTheLessonUsesTheTypedPassword)
{
    scriptSuccess(QStringLiteral("1,王小明"), QStringLiteral("X;C1,數學<br/>"));
    doubles.http.replyAlways(QStringLiteral("http://school.invalid/GetClassPoint.aspx"), QStringLiteral("5"));
    doubles.http.replyAlways(QStringLiteral("http://school.invalid/ClassList2.aspx"), QString());
    // Keys typed during the two waits must not reach the fields: afterwards both still hold what
    // was typed before the login.
    doubles.http.actDuringWait(kLogin, [this] { typeWhereTheKeyboardIs(QStringLiteral("1234")); });
    doubles.http.actDuringWait(kClassList, [this] {
        typeWhereTheKeyboardIs(QStringLiteral("5678"));
        pressEnterWhereTheKeyboardIs();
    });

    typeLogin(QStringLiteral("abcd"));
    ASSERT_TRUE(window.picClass().isVisible());
    EXPECT_EQ(txtSN()->text(), QStringLiteral("123456"));
    EXPECT_EQ(txtPass()->text(), QStringLiteral("abcd"));

    // The next lesson: every request that carries the password carries the one typed for the login.
    grid.setLessons({QStringLiteral("第1課,C1,M1,2")});
    grid.chkShowOK_Click();
    doubles.http.replyNext(QStringLiteral("1,101,a"), QStringLiteral("http://school.invalid/MovieList.aspx"));
    doubles.http.replyNext(QStringLiteral("1"));
    doubles.http.replyNext(QStringLiteral("0"), QStringLiteral("http://school.invalid/CheckPoint.aspx"));
    doubles.http.replyNext(QStringLiteral("OK"), QStringLiteral("http://school.invalid/SaveStuLogin.aspx"));
    doubles.http.replyNext(QStringLiteral("0"));
    doubles.boxes.expect(QStringLiteral("補這堂課不扣點，確定要補課?"), BoxIcon::Question, BoxButtons::OkCancel,
                         BoxAnswer::Ok);
    opener.lblGoSee_Click(0);

    const QStringList withPassword = doubles.http.requests().filter(QStringLiteral("StuPass="));
    // Login, class list, points, lessons; then disk list, cost, start record.
    EXPECT_EQ(withPassword.size(), 7);
    // Each must carry the hash of abcd followed by &, not a hash of keys typed during the waits.
    for (const QString& url : withPassword)
        EXPECT_TRUE(url.contains(u"StuPass=" + digest(QStringLiteral("abcd")) + u'&')) << url.toStdString();
    ASSERT_TRUE(state.session.pendingEnd.has_value());
    // The stored address for ending the lesson must carry the same password hash.
    EXPECT_TRUE(state.session.pendingEnd->schoolAddress.contains(u"StuPass=" + digest(QStringLiteral("abcd")) + u'&'));
}

TEST_F(LoginWaitTest, AfterTheLoginTheHiddenFieldsKeepNoFocusAndTakeNoKeys)
{
    scriptSuccess(QStringLiteral("1,王小明"), QStringLiteral("X;C1,數學<br/>"));
    doubles.http.replyAlways(QStringLiteral("http://school.invalid/"), QString());
    typeLogin(QStringLiteral("abcd"));
    ASSERT_TRUE(window.picClass().isVisible());
    const qsizetype requests = doubles.http.requests().size();

    // After the login the focus must be in the visible class panel or nowhere, never in the hidden
    // login fields.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == nullptr || focus->isVisible()) << "the focus stayed in " << focus->objectName().toStdString();
    EXPECT_TRUE(focus == nullptr || window.picClass().isAncestorOf(focus));

    // A character and Enter where the keyboard is, then the same into the hidden fields themselves.
    typeWhereTheKeyboardIs(QStringLiteral("5"));
    pressEnterWhereTheKeyboardIs();
    // Keys sent straight to the hidden fields must neither change them nor start a login.
    for (QLineEdit* field : {txtSN(), txtPass()}) {
        QTest::keyClicks(field, QStringLiteral("7"));
        QTest::keyClick(field, Qt::Key_Return);
    }
    deliverPending();

    // No request since the class panel opened, and both fields unchanged.
    EXPECT_EQ(doubles.http.requests().size(), requests);
    EXPECT_EQ(txtSN()->text(), QStringLiteral("123456"));
    EXPECT_EQ(txtPass()->text(), QStringLiteral("abcd"));
    EXPECT_EQ(errCount(), 0);
    EXPECT_TRUE(window.picClass().isVisible());
}

} // namespace
} // namespace qk::test
