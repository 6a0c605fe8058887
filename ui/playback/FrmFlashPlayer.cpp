#include "ui/playback/FrmFlashPlayer.h"

#include "app/AppContext.h"
#include "app/Log.h"
#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/playback/FailureCause.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/api/Playback.h"
#include "ui/playback/api/Player.h"

#include <QPointer>
#include <QPushButton>

namespace qk::ui {

FrmFlashPlayer::FrmFlashPlayer(Forms& forms, QWidget* parent)
    : PlayerWindow(forms, QStringLiteral("frmFlashPlayer"), QSize(779, 584), parent)
{
}

FrmFlashPlayer::~FrmFlashPlayer()
{
    m_player.reset();
}

void FrmFlashPlayer::Form_Load()
{
    m_player = forms().players().createFlash(this);
    // The window may be on screen already, showing its loading note: a child added now shows only
    // when asked.
    m_player->widget()->show();
    attachPlayback(m_player->playback());
    attachWatermark(*m_player);
    // A connection lost in the middle of a part is tried again from the same place; otherwise the
    // player shows the failure in its own area. Queued: the retry replaces this window; and never
    // inside a server wait, since the retry is a request of its own.
    connect(
        m_player.get(), &Player::failed, this,
        [this] {
            RunAfterWait(this, [this] {
                if (reconnectAfterDrop(m_player->failureFault())) {
                    m_player->explainFailure({}); // the note on the picture says what happens
                    return;
                }
                playbackFailed();
                const QPointer<FrmFlashPlayer> self(this);
                try {
                    const PlaybackFault fault =
                        faultAfterLooking(m_player->failureFault(), m_address, forms().context().services.http);
                    if (!self.isNull() && !isUnloaded() && fault == PlaybackFault::NotVideo)
                        m_player->explainFailure(playbackFailureText(fault, m_player->failureDetail()));
                } catch (const WaitInterrupted&) {
                }
            });
        },
        Qt::QueuedConnection);
    cmdSMSClose()->raise();
    Form_Resize();
}

void FrmFlashPlayer::play(const PlayRequest& request)
{
    m_address = request.address;
    m_player->play(request);
}

Playback* FrmFlashPlayer::playback()
{
    return m_player ? &m_player->playback() : nullptr;
}

void FrmFlashPlayer::Form_Resize()
{
    try {
        const QRect outer = frameGeometry();
        if (m_player)
            m_player->widget()->setGeometry(
                QRect(0, 0, outer.width(), qMax(0, pxFromTwips(outer.height() * twipsPerPixel - 300))));
        cmdSMSClose()->move(outer.width() - cmdSMSClose()->width() - pxFromTwips(200), 0);
    } catch (...) {
        logging::passedOver("FrmFlashPlayer::Form_Resize");
    }
}

void FrmFlashPlayer::Form_Unload()
{
    try {
        // Nothing more is asked of the server while the window waits to be deleted.
        if (m_player)
            m_player->close();
    } catch (...) {
        logging::passedOver("FrmFlashPlayer::Form_Unload");
    }
}

void FrmFlashPlayer::cmdSMSClose_Click()
{
    keepFinalPosition();
    if (m_player)
        m_player->close();
    closeAfterStopping();
}

} // namespace qk::ui
