#include "ui/playback/FrmFlashPlayer.h"

#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/api/FlashControl.h"
#include "ui/playback/api/Playback.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

namespace qk::ui {

FrmFlashPlayer::FrmFlashPlayer(Forms& forms, QWidget* parent)
    : PlayerWindow(forms, QStringLiteral("frmFlashPlayer"), QSize(779, 584), 5000, parent)
{
}

FrmFlashPlayer::~FrmFlashPlayer()
{
    m_shockwaveFlash1.reset();
}

void FrmFlashPlayer::Form_Load()
{
    m_shockwaveFlash1 = forms().players().createFlash(this);
    attachPlayback(m_shockwaveFlash1->playback());
    // A connection lost in the middle of a part is tried again from the same place; otherwise the
    // player shows the failure in its own area. Queued: the retry replaces this window; and never
    // inside a server wait, since the retry is a request of its own.
    connect(
        m_shockwaveFlash1.get(), &FlashControl::PlaybackFailed, this,
        [this] {
            RunAfterWait(this, [this] {
                if (!reconnectAfterDrop())
                    playbackFailed();
            });
        },
        Qt::QueuedConnection);
    cmdSMSClose()->raise();
    Form_Resize();
}

Playback* FrmFlashPlayer::playback()
{
    return m_shockwaveFlash1 ? &m_shockwaveFlash1->playback() : nullptr;
}

void FrmFlashPlayer::Form_Resize()
{
    try {
        const QRect outer = frameGeometry();
        if (m_shockwaveFlash1)
            m_shockwaveFlash1->setPlacement(
                QRect(0, 0, outer.width(), qMax(0, pxFromTwips(outer.height() * twipsPerPixel - 300))));
        cmdSMSClose()->move(outer.width() - cmdSMSClose()->width() - pxFromTwips(200), 0);
    } catch (...) {
    }
}

void FrmFlashPlayer::Form_Unload()
{
    try {
        forms().unloadWater();
    } catch (...) {
    }
}

void FrmFlashPlayer::cmdSMSClose_Click()
{
    keepFinalPosition();
    if (m_shockwaveFlash1) {
        m_shockwaveFlash1->StopPlay();
        m_shockwaveFlash1->Stop();
    }
    const QPointer<FrmFlashPlayer> self(this);
    QCoreApplication::processEvents();
    if (self.isNull())
        return;
    m_shockwaveFlash1.reset();
    closeAfterStopping();
}

} // namespace qk::ui
