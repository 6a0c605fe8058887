/*
 * Builds the shared test setup for the login. It has a clock that can run one action at its next
 * reading, and a driver that sits out each lock-out window. It also has a fixture that sets up an
 * edition, fills the login fields and predicts the URLs the login must request. Requests are
 * answered by replies queued on the HTTP double in the order the login sends them. The driver
 * polls through a zero-interval timer, so it runs only while the event loop turns, such as during
 * waits that process events.
 */
#include "LoginFixture.h"

#include "app/Editions.h"
#include "net/Md5.h"
#include "ui/main/CredentialEntry.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qk::test {

double HookedClock::monotonicSeconds() const
{
    // The action is moved out and cleared before it runs, so it fires at most once. It may also
    // set a new action or read the clock again without running itself a second time.
    if (m_atNextRead)
        std::exchange(m_atNextRead, {})();
    return m_inner.monotonicSeconds();
}

LockOutDriver::LockOutDriver()
{
    m_poll.setInterval(0);
    connect(&m_poll, &QTimer::timeout, this, &LockOutDriver::poll);
    m_poll.start();
}

void LockOutDriver::poll()
{
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<ui::FrmErrTooMany*>(widget) && widget->isVisible() ? 1 : 0;
    mostWindowsAtOnce = std::max(mostWindowsAtOnce, open);

    auto* window = qobject_cast<ui::FrmErrTooMany*>(QApplication::activeModalWidget());
    if (!window || !window->isVisible())
        return;
    QStringList shown{window->lblSecond()->text()};
    // Ticks by hand instead of waiting real seconds, and the cap of 1000 keeps a window that never
    // closes from hanging the test. The text before the first tick is recorded, then the text
    // after each tick that leaves the window open. A window starting at 10 gives 10 down to 1, the
    // same as countdownFrom(10).
    for (int tick = 0; tick < 1000 && window->isVisible(); ++tick) {
        window->Timer1_Timer();
        if (window->isVisible())
            shown.append(window->lblSecond()->text());
    }
    countdowns.push_back(shown);
}

QStringList countdownFrom(int seconds)
{
    QStringList numbers;
    for (int n = seconds; n >= 1; --n)
        numbers.append(QString::number(n));
    return numbers;
}

LoginFixture::LoginFixture()
{
    // Each reading of the fake clock moves it on by 0.1, so waits measured on this clock come to
    // an end.
    doubles.clock.setAutoStep(0.1);
    deployment.passwordSalt = QStringLiteral("31415926");
    deployment.tokenWord = QStringLiteral("wordword");
    state.useServer = true;
    useEdition(QStringLiteral("L059"), {}, 6);
    window.CreateLessonRows();
    window.show();
    QApplication::setActiveWindow(&window);
}

void LoginFixture::useEdition(const QString& custCode, const QString& webCustNo, int snLength, bool inClass)
{
    state.custCode = custCode;
    state.webCustNo = webCustNo;
    state.inClassEdition = inClass;
    Edition edition;
    edition.serverHost = QStringLiteral("school.invalid");
    edition.snLength = snLength;
    edition.title = QStringLiteral("補課");
    edition.correctionLogin = editionFor(custCode, inClass).correctionLogin;
    window.applyEdition(edition);
}

QLineEdit* LoginFixture::txtSN() const
{
    return window.picLogin().txtSN();
}

QLineEdit* LoginFixture::txtPass() const
{
    return window.picLogin().txtPass();
}

void LoginFixture::clickOK()
{
    QTest::mouseClick(window.picLogin().cmdOK(), Qt::LeftButton);
}

void LoginFixture::wrongEntries(int count)
{
    for (int i = 0; i < count; ++i) {
        // The number is one digit short of state.snLength. For six-digit editions this types
        // 11111, which the login rejects before any request.
        txtSN()->setText(QString(state.snLength - 1, u'1'));
        clickOK();
        endPause();
    }
}

void LoginFixture::endPause()
{
    ui::CredentialEntry& entry = login.credentials();
    ASSERT_TRUE(entry.wrongEntryPauseRunning());
    entry.wrongEntryPauseEnded();
}

QString LoginFixture::loginUrl(const QString& stuSN, const QString& password) const
{
    // Only editions without a web customer number send the MD5 of the password plus the salt; web
    // editions send the password as typed.
    const QString pass = state.webCustNo.isEmpty() ? net::Md5Hex(password + deployment.passwordSalt) : password;
    return u"http://school.invalid/StuLogin.aspx?Code=" + state.webCustNo + u"&StuSN=" + stuSN + u"&StuPass=" + pass +
           u"&key=500000";
}

QString LoginFixture::classListUrl(const QString& stuSN, const QString& password) const
{
    const QString pass = state.webCustNo.isEmpty() ? net::Md5Hex(password + deployment.passwordSalt) : password;
    return u"http://school.invalid/ClassList1.aspx?Code=" + state.webCustNo + u"&StuSN=" + stuSN + u"&StuPass=" + pass +
           u"&Key=500000";
}

void LoginFixture::scriptSuccess(const QString& loginReply, const QString& classReply)
{
    doubles.http.replyNext(loginReply, QStringLiteral("http://school.invalid/StuLogin.aspx"));
    doubles.http.replyNext(classReply, QStringLiteral("http://school.invalid/ClassList1.aspx"));
}

int LoginFixture::errCount() const
{
    return state.session.wrongEntries;
}

int LoginFixture::errTimes() const
{
    return state.session.lockOuts;
}

} // namespace qk::test
