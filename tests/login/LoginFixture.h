#pragma once

#include "app/AppContext.h"
#include "support/TestServices.h"
#include "ui/Forms.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginFlow.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class QLineEdit;

namespace qk::test {

// The fake clock, plus one action run at the next reading: the way a test types or clicks in
// the middle of a wait that processes window events.
class HookedClock final : public platform::Clock {
public:
    explicit HookedClock(FakeClock& inner)
        : m_inner(inner)
    {
    }
    double monotonicSeconds() const override;
    QDateTime localNow() const override { return m_inner.localNow(); }
    void atNextRead(std::function<void()> action) { m_atNextRead = std::move(action); }

private:
    FakeClock& m_inner;
    mutable std::function<void()> m_atNextRead;
};

// Sits out every lock-out for the student: ticks the lock-out window's timer by hand until it
// closes, and keeps the numbers it showed.
class LockOutDriver final : public QObject {
    Q_OBJECT
public:
    LockOutDriver();
    std::vector<QStringList> countdowns;
    int mostWindowsAtOnce = 0;

private:
    void poll();
    QTimer m_poll;
};

QStringList countdownFrom(int seconds);

// A main window of the given edition with the login wired to it, as the program builds it.
class LoginFixture : public ::testing::Test {
protected:
    LoginFixture();
    // Edition of this build: "L059", six-digit numbers; override before useEdition().
    void useEdition(const QString& custCode, const QString& webCustNo, int snLength, bool inClass = false);

    QLineEdit* txtSN() const;
    QLineEdit* txtPass() const;
    void clickOK();
    // Wrong entries that never reach the server: a student number one digit short.
    void wrongEntries(int count);
    QString loginUrl(const QString& stuSN, const QString& password) const;
    QString classListUrl(const QString& stuSN, const QString& password) const;
    // Reply texts of one successful login: the login reply, then the class list.
    void scriptSuccess(const QString& loginReply = QStringLiteral("1,王小明"),
                       const QString& classReply = QStringLiteral("A1,數學<br/>"));
    // Ends the banner's pause after a wrong entry, as its timer does.
    void endPause();
    // Wrong entries since the last lock-out or login, and lock-outs so far.
    int errCount() const;
    int errTimes() const;

    TestServices doubles;
    HookedClock clock{doubles.clock};
    Services services{clock,           doubles.random,  doubles.boxes,   doubles.pointer,
                      doubles.process, doubles.windows, doubles.desktop, doubles.http};
    AppState state;
    Deployment deployment;
    AppContext context{state, deployment, services};
    ui::Forms forms;
    ui::FrmMain window{context, forms};
    ui::LoginFlow login{window};
    LockOutDriver lockOuts;
};

} // namespace qk::test
