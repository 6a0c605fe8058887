#include "ui/playback/FrmWMPPlayer.h"

#include "app/AppContext.h"
#include "app/Log.h"
#include "platform/MessageBoxes.h"
#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/help/FrmDiagnosis.h"
#include "ui/playback/FailureCause.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/api/Playback.h"
#include "ui/playback/api/Player.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace qk::ui {

FrmWMPPlayer::FrmWMPPlayer(Forms& forms, QWidget* parent)
    : PlayerWindow(forms, QStringLiteral("frmWMPPlayer"), QSize(830, 610), parent)
{
    // Around the picture the window is as dark as the picture's own bands.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);
    m_mnuControl = new QMenu(QStringLiteral(u"選項"), this);
    m_mnuControl->setObjectName(QStringLiteral("mnuControl"));
}

void FrmWMPPlayer::Form_Load()
{
    m_player = forms().players().createMediaPlayer(this);
    m_player->widget()->move(0, 0);
    // The window may be on screen already, showing its loading note: a child added now shows only
    // when asked.
    m_player->widget()->show();
    attachPlayback(m_player->playback());
    attachWatermark(*m_player);
    // The picture is an ordinary widget, drawn before the button: the button stays above it.
    cmdSMSClose()->raise();

    QAction* pause = m_mnuControl->addAction(QStringLiteral(u"暫停"));
    pause->setObjectName(QStringLiteral("mnuControlPause"));
    QAction* resume = m_mnuControl->addAction(QStringLiteral(u"繼續"));
    resume->setObjectName(QStringLiteral("mnuControlContinue"));
    QAction* stop = m_mnuControl->addAction(QStringLiteral(u"停止"));
    stop->setObjectName(QStringLiteral("mnuControlStop"));
    Playback& shown = m_player->playback();
    connect(pause, &QAction::triggered, &shown, [&shown] { shown.setPaused(true); });
    connect(resume, &QAction::triggered, &shown, [&shown] { shown.setPaused(false); });
    // The menu's 停止 is the bar's: the place is kept, nothing starts over.
    connect(stop, &QAction::triggered, &shown, &Playback::stop);

    connect(m_player.get(), &Player::failed, this, &FrmWMPPlayer::playerFailed);
    connect(m_player.get(), &Player::menuRequested, m_mnuControl,
            [this](const QPoint& at) { m_mnuControl->popup(at); });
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
        if (m_player)
            m_player->widget()->resize(qMax(0, pxFromTwips(w - 200)), height());
    } catch (...) {
        logging::passedOver("FrmWMPPlayer::Form_Resize");
    }
}

void FrmWMPPlayer::play(const PlayRequest& request)
{
    m_address = request.address;
    m_player->play(request);
}

void FrmWMPPlayer::Form_Unload()
{
    try {
        if (m_player)
            m_player->close();
    } catch (...) {
        logging::passedOver("FrmWMPPlayer::Form_Unload closing the player");
    }
}

void FrmWMPPlayer::cmdSMSClose_Click()
{
    keepFinalPosition();
    if (m_player)
        m_player->close();
    closeAfterStopping();
}

Playback* FrmWMPPlayer::playback()
{
    return m_player ? &m_player->playback() : nullptr;
}

void FrmWMPPlayer::playerFailed(const QStringList& descriptions)
{
    // A box waits in its own event loop, where the player may announce more errors of the same failure.
    if (m_handlingError || isUnloaded())
        return;
    // A connection lost before the part's end is tried again from the same place first; the
    // new window has a player of its own.
    PlaybackFault fault = m_player->failureFault();
    if (reconnectAfterDrop(fault))
        return;
    m_handlingError = true;
    Forms& forms = this->forms();
    platform::MessageBoxes& boxes = forms.context().services.boxes;
    const QPointer<FrmWMPPlayer> self(this);
    bool diagnose = false;
    QStringList told = descriptions;
    try {
        fault = faultAfterLooking(fault, m_address, forms.context().services.http);
    } catch (const WaitInterrupted&) {
        return; // the program is closing
    }
    if (self.isNull() || isUnloaded())
        return;
    if (fault == PlaybackFault::NotVideo)
        told = QStringList{playbackFailureText(fault, m_player->failureDetail())};
    for (const QString& description : told.mid(0, 3)) {
        // The one nested event loop of the players' windows, Qt's own: a modal box. While it
        // waited, the main window's unload step may have taken every window: the program is
        // ending, and no help is due.
        diagnose = boxes.show(description, platform::BoxIcon::None, platform::BoxButtons::OkDiagnose) ==
                   platform::BoxAnswer::Diagnose;
        if (self.isNull() || isUnloaded())
            return;
        if (diagnose)
            break;
    }
    unload();
    // The codec pack cures a missing decoder and nothing else: a refusal, a web page or a lost
    // connection is not helped by installing it.
    if (diagnose)
        FrmDiagnosis::open(forms.context());
    else if (fault == PlaybackFault::Format && forms.showHelpWMP())
        forms.showHelpWMP()();
}

} // namespace qk::ui
