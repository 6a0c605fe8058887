/*
 * Drives the login panel's two fields and handles wrong entries. The constructor connects the
 * fields' changes and the clear button, and filters the password field's keys. A full student
 * number moves the focus to the password, and four password characters or Enter emit
 * loginRequested. Each CountFailedLogin adds to the session's wrongEntries, shows the error banner
 * and starts or restarts a single-shot pause. When the pause ends, the banner is hidden and,
 * unless a login succeeded meanwhile, the fields are cleared; every third wrong entry also opens
 * the lock-out dialog. loginSucceeded must be called on each good login for that check to work.
 */
#include "ui/main/CredentialEntry.h"

#include "app/AppContext.h"
#include "net/Replies.h"
#include "platform/MousePointer.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/PicturePanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace qk::ui {

namespace {

// How long the error banner stays up before the fields are cleared; a new wrong entry inside it
// restarts the full 1500 ms.
constexpr int kWrongEntryPauseMs = 1500;
constexpr int kWrongEntriesPerLockOut = 3;
// Each lock-out lasts this many seconds times the number of lock-outs so far: 10 s the first time,
// 20 s the second.
constexpr int kLockOutSecondsPerTime = 10;

} // namespace

CredentialEntry::CredentialEntry(FrmMain& window)
    : m_window(window)
{
    LoginPanel& panel = window.picLogin();
    connect(panel.txtSN(), &QLineEdit::textChanged, this, &CredentialEntry::txtSN_Change);
    connect(panel.txtPass(), &QLineEdit::textChanged, this, &CredentialEntry::txtPass_Change);
    connect(panel.cmdClear(), &ClickLabel::clicked, this, &CredentialEntry::cmdClear_Click);
    protectPasswordField();
    m_pause.setObjectName(QStringLiteral("wrongEntryPause"));
    m_pause.setSingleShot(true);
    m_pause.setInterval(kWrongEntryPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &CredentialEntry::wrongEntryPauseEnded);
}

CredentialEntry::~CredentialEntry() = default;

void CredentialEntry::protectPasswordField()
{
    QLineEdit* field = m_window.picLogin().txtPass();
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setDragEnabled(false);
    // Needed for eventFilter below; without it, Enter and the undo keys would reach the field
    // untouched.
    field->installEventFilter(this);
}

bool CredentialEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.picLogin().txtPass())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // No way back to an earlier password: the field's undo history is never replayed.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return true;
        // Enter is consumed here even when the panel is hidden, so the field itself never sees it;
        // every other key passes on.
        return txtPass_KeyPress(key->key());
    }
    return QObject::eventFilter(watched, event);
}

bool CredentialEntry::txtPass_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (loginPanelShown())
        emit loginRequested();
    return true;
}

bool CredentialEntry::loginPanelShown() const
{
    // Against the window, so that it also holds before the window is first shown.
    return m_window.picLogin().isVisibleTo(&m_window);
}

void CredentialEntry::txtSN_Change()
{
    LoginPanel& panel = m_window.picLogin();
    if (panel.txtSN()->text().size() != m_window.context().state.snLength)
        return;
    // Clearing fires txtPass_Change with an empty text, which is not four characters long, so no
    // login starts from this.
    panel.txtPass()->clear();
    panel.txtPass()->setFocus();
}

void CredentialEntry::txtPass_Change()
{
    // Web editions log in only on Enter or the button.
    if (!m_window.context().state.webCustNo.isEmpty())
        return;
    // Example: typing the fourth character emits loginRequested at once, but a paste that jumps
    // straight to five characters does not.
    if (m_window.picLogin().txtPass()->text().size() != 4 || !loginPanelShown())
        return;
    emit loginRequested();
}

void CredentialEntry::cmdClear_Click()
{
    LoginPanel& panel = m_window.picLogin();
    panel.txtSN()->clear();
    panel.txtPass()->clear();
    panel.txtSN()->setFocus();
}

void CredentialEntry::loginSucceeded()
{
    // Compared with the count taken when the pause began; a difference tells wrongEntryPauseEnded
    // not to clear the fields.
    ++m_successes;
    m_window.context().state.session.wrongEntries = 0;
}

void CredentialEntry::CountFailedLogin()
{
    AppContext& context = m_window.context();
    context.services.pointer.set(platform::Pointer::Default);
    ++context.state.session.wrongEntries;

    // A wrong entry inside the pause of another starts the pause again: one pause, one end, and at
    // most one lock-out for both.
    if (!m_pause.isActive())
        m_successesBeforePause = m_successes;
    m_window.picLogin().fraError()->show();
    // Calling start() on a running timer restarts it from the full interval.
    m_pause.start();
}

void CredentialEntry::wrongEntryPauseEnded()
{
    // Stopped explicitly because this can also be called directly, not only from the timeout, and
    // wrongEntryPauseRunning must then read false.
    m_pause.stop();
    LoginPanel& panel = m_window.picLogin();
    panel.fraError()->hide();
    // A login that went through inside the pause goes on with the fields as they are.
    if (m_successes != m_successesBeforePause)
        return;

    panel.txtSN()->clear();
    panel.txtPass()->clear();
    panel.txtSN()->setFocus();
    Session& session = m_window.context().state.session;
    // Example: the third wrong entry makes wrongEntries 3, so lockOuts becomes 1, the dialog runs
    // 10 seconds and the count starts again from zero.
    if (session.wrongEntries < kWrongEntriesPerLockOut)
        return;
    ++session.lockOuts;
    session.wrongEntries = 0;
    showLockOut(session.lockOuts * kLockOutSecondsPerTime);
}

void CredentialEntry::showLockOut(int seconds)
{
    // Guarded: should anything close every window while the lock-out runs, exec() still returns.
    QPointer<FrmErrTooMany> lockOut = new FrmErrTooMany();
    // The dialog's constructor already set 10 and started its one-second countdown; this replaces
    // that start value before exec() begins counting down.
    lockOut->lblSecond()->setText(QString::number(seconds));
    lockOut->exec();
    // If the dialog was already destroyed, data() is null and this delete does nothing.
    delete lockOut.data();
}

void ResetToLogin(FrmMain& window)
{
    LoginPanel& panel = window.picLogin();
    AppState& state = window.context().state;
    panel.txtSN()->clear();
    panel.txtPass()->clear();
    state.stuSN.clear();
    state.stuName.clear();
    window.picClass().hide();
    window.picPlayer()->hide();
    panel.show();
    window.picDisk().hide();
    window.forms().hideWatermarks();
    panel.txtSN()->setFocus();
}

} // namespace qk::ui
