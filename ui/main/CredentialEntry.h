#pragma once

#include <QObject>
#include <QTimer>

namespace qk::ui {

class FrmMain;

// The two fields of the login panel and what happens around them: the student number moves on to
// the password by itself, the password starts the login after four characters or on Enter, and
// every wrong entry is answered by the banner and, after three, by the lock-out window. Both
// counters live in the session so they last as long as the program runs.
class CredentialEntry final : public QObject {
    Q_OBJECT
public:
    explicit CredentialEntry(FrmMain& window);
    ~CredentialEntry() override;
    CredentialEntry(const CredentialEntry&) = delete;
    CredentialEntry& operator=(const CredentialEntry&) = delete;

    void txtSN_Change();
    void txtPass_Change();
    void cmdClear_Click();

    // One wrong entry: the banner for a pause, then cleared fields and, every third time, the
    // lock-out. The handler returns at once; the pause is a timer, and the window stays live in it.
    void CountFailedLogin();
    // The end of the banner's pause (the timer's timeout).
    void wrongEntryPauseEnded();
    bool wrongEntryPauseRunning() const { return m_pause.isActive(); }
    // A login went through: the wrong entries so far no longer count.
    void loginSucceeded();

signals:
    // The password field asks for a login (fourth character, Enter).
    void loginRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void protectPasswordField();
    bool txtPass_KeyPress(int key);
    // The login starts only from the panel on display.
    bool loginPanelShown() const;
    void showLockOut(int seconds);

    FrmMain& m_window;
    QTimer m_pause{this};
    // Counts successful logins, so a wrong entry whose pause let a login through does not wipe
    // the fields that login goes on using.
    int m_successes = 0;
    int m_successesBeforePause = 0;
};

// Back to an empty login panel; both counters are kept. Used by logout.
void ResetToLogin(FrmMain& window);

} // namespace qk::ui
