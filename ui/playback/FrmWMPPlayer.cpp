#include "ui/playback/FrmWMPPlayer.h"

#include "app/AppContext.h"
#include "platform/MessageBoxes.h"
#include "ui/Forms.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/api/MediaPlayerControl.h"
#include "ui/playback/api/Playback.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace qk::ui {

FrmWMPPlayer::FrmWMPPlayer(Forms& forms, QWidget* parent)
    : PlayerWindow(forms, QStringLiteral("frmWMPPlayer"), QSize(830, 610), 1000, parent)
{
    m_player = forms.players().createMediaPlayer(this);
    m_player->widget()->move(0, 0);
    attachPlayback(m_player->playback());
    // Around the picture the window is as dark as the picture's own bands.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);
    // The picture is an ordinary widget, drawn before the button: the button stays above it.
    cmdSMSClose()->raise();

    m_mnuControl = new QMenu(QStringLiteral(u"選項"), this);
    m_mnuControl->setObjectName(QStringLiteral("mnuControl"));
    QAction* pause = m_mnuControl->addAction(QStringLiteral(u"暫停"));
    pause->setObjectName(QStringLiteral("mnuControlPause"));
    QAction* resume = m_mnuControl->addAction(QStringLiteral(u"繼續"));
    resume->setObjectName(QStringLiteral("mnuControlContinue"));
    QAction* stop = m_mnuControl->addAction(QStringLiteral(u"停止"));
    stop->setObjectName(QStringLiteral("mnuControlStop"));
    connect(pause, &QAction::triggered, this, [this] { m_player->controls().pause(); });
    connect(resume, &QAction::triggered, this, [this] { m_player->controls().play(); });
    // The menu's 停止 is the bar's: the place is kept, nothing starts over.
    connect(stop, &QAction::triggered, this, [this] {
        if (Playback* shown = playback())
            shown->stop();
        else
            m_player->controls().stop();
    });

    connect(m_player.get(), &MediaPlayerControl::StatusChange, this, &FrmWMPPlayer::WindowsMediaPlayer1_StatusChange);
    connect(m_player.get(), &MediaPlayerControl::Error, this, &FrmWMPPlayer::WindowsMediaPlayer1_Error);
    connect(m_player.get(), &MediaPlayerControl::MouseDown, this, &FrmWMPPlayer::WindowsMediaPlayer1_MouseDown);
    Form_Resize();
}

FrmWMPPlayer::~FrmWMPPlayer()
{
    // The control's picture is a child of this window; the control goes first.
    m_player.reset();
}

void FrmWMPPlayer::Form_Resize()
{
    try {
        const QRect outer = frameGeometry();
        const int w = outer.width() * twipsPerPixel;
        cmdSMSClose()->move(outer.width() - cmdSMSClose()->width() - pxFromTwips(200), 0);
        // The player's own bar is inside its area, so its area reaches the window's lower edge: a
        // band left under it would only be black.
        m_player->widget()->resize(qMax(0, pxFromTwips(w - 200)), height());
    } catch (...) {
    }
}

void FrmWMPPlayer::Form_Unload()
{
    try {
        m_player->controls().stop();
        m_player->close();
        QCoreApplication::processEvents();
    } catch (...) {
    }
    try {
        forms().unloadWater();
    } catch (...) {
    }
}

void FrmWMPPlayer::cmdSMSClose_Click()
{
    keepFinalPosition();
    m_player->controls().stop();
    m_player->close();
    const QPointer<FrmWMPPlayer> self(this);
    QCoreApplication::processEvents();
    if (!self.isNull())
        closeAfterStopping();
}

Playback* FrmWMPPlayer::playback()
{
    return m_player ? &m_player->playback() : nullptr;
}

void FrmWMPPlayer::WindowsMediaPlayer1_StatusChange()
{
    if (m_player->fullScreen())
        m_player->setFullScreen(false);
}

void FrmWMPPlayer::WindowsMediaPlayer1_Error()
{
    // A box waits in its own event loop, where the player may announce more errors of the same failure.
    if (m_handlingError || isUnloaded())
        return;
    // A connection lost in the middle of a part is tried again from the same place first; the
    // new window has a player of its own.
    if (reconnectAfterDrop())
        return;
    m_handlingError = true;
    Forms& forms = this->forms();
    platform::MessageBoxes& boxes = forms.context().services.boxes;
    const QPointer<FrmWMPPlayer> self(this);
    const int n = m_player->error().errorCount();
    for (int i = 0; i < n && i < 3; ++i) {
        boxes.show(m_player->error().item(i).errorDescription, platform::BoxIcon::None);
        // While the box waited, the main window's unload step may have taken every window: the
        // program is ending, and no help is due.
        if (self.isNull())
            return;
    }
    m_player->error().clearErrorQueue();
    unload();
    if (forms.showHelpWMP())
        forms.showHelpWMP()();
}

void FrmWMPPlayer::WindowsMediaPlayer1_MouseDown(int nButton, int /*nShiftState*/, double /*fX*/, double /*fY*/)
{
    if (nButton != 2 && nButton != 3)
        return;
    m_player->setEnabled(false);
    m_player->setEnabled(true);
    m_mnuControl->popup(QCursor::pos());
}

} // namespace qk::ui
