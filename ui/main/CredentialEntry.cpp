#include "ui/main/CredentialEntry.h"

#include "app/AppContext.h"
#include "app/WaitSeconds.h"
#include "net/Replies.h"
#include "platform/MousePointer.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/playback/FrmWater.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/PicturePanel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace qk::ui {

namespace {

constexpr float kWrongEntryPauseSeconds = 1.5f;
constexpr int kWrongEntriesPerLockOut = 3;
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
}

CredentialEntry::~CredentialEntry() = default;

void CredentialEntry::protectPasswordField()
{
    QLineEdit* field = m_window.picLogin().txtPass();
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setDragEnabled(false);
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
    panel.txtPass()->clear();
    panel.txtPass()->setFocus();
}

void CredentialEntry::txtPass_Change()
{
    // Web editions log in only on Enter or the button.
    if (!m_window.context().state.webCustNo.isEmpty())
        return;
    if (m_window.picLogin().txtPass()->text().size() != 4 || !loginPanelShown())
        return;
    QCoreApplication::processEvents();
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
    ++m_successes;
    m_window.context().state.session.wrongEntries = 0;
}

void CredentialEntry::CountFailedLogin()
{
    AppContext& context = m_window.context();
    LoginPanel& panel = m_window.picLogin();
    context.services.pointer.set(platform::Pointer::Default);
    Session& session = context.state.session;
    ++session.wrongEntries;

    // The pause keeps the window alive: typing and clicks may start another login inside it.
    const int successesBefore = m_successes;
    panel.fraError()->show();
    WaitSeconds(context.services.clock, kWrongEntryPauseSeconds);
    panel.fraError()->hide();
    QCoreApplication::processEvents();
    if (m_successes != successesBefore)
        return;

    panel.txtSN()->clear();
    panel.txtPass()->clear();
    panel.txtSN()->setFocus();
    if (session.wrongEntries < kWrongEntriesPerLockOut)
        return;
    ++session.lockOuts;
    showLockOut(session.lockOuts * kLockOutSecondsPerTime);
    session.wrongEntries = 0;
}

void CredentialEntry::showLockOut(int seconds)
{
    // Guarded: should anything close every window while the lock-out runs, exec() still returns.
    QPointer<FrmErrTooMany> lockOut = new FrmErrTooMany();
    lockOut->lblSecond()->setText(QString::number(seconds));
    lockOut->exec();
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
    if (window.forms().isWaterLoaded())
        window.forms().water().hide();

    window.forms().unloadWater();
    QCoreApplication::processEvents();
    panel.txtSN()->setFocus();
}

} // namespace qk::ui
