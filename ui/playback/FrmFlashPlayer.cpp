#include "ui/playback/FrmFlashPlayer.h"

#include "app/AppContext.h"
#include "ui/Forms.h"
#include "ui/playback/FlashControl.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerWindowParts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

namespace qk::ui {

FrmFlashPlayer::FrmFlashPlayer(Forms& forms, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
    , m_forms(forms) {
    setObjectName(QStringLiteral("frmFlashPlayer"));
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(779, 584);

    m_cmdSMSClose = makeCloseButton(this);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(5000);
    connect(m_timer1, &QTimer::timeout, this, &FrmFlashPlayer::Timer1_Timer);
    m_timer1->start();
    connect(m_cmdSMSClose, &QPushButton::clicked, this, &FrmFlashPlayer::cmdSMSClose_Click);
}

FrmFlashPlayer::~FrmFlashPlayer() {
    m_shockwaveFlash1.reset();
}

void FrmFlashPlayer::Form_Load() {
    m_shockwaveFlash1 = m_forms.players().createFlash(this);
    m_cmdSMSClose->raise();
    Form_Resize();
}

void FrmFlashPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmFlashPlayer::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}

void FrmFlashPlayer::unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer1->stop();
    Form_Unload();
    hide();
    emit unloaded();
    deleteLater();
}

void FrmFlashPlayer::Form_Resize() {
    try {
        const QRect outer = frameGeometry();
        if (m_shockwaveFlash1)
            m_shockwaveFlash1->setPlacement(
                QRect(0, 0, outer.width(), qMax(0, pxFromTwips(outer.height() * twipsPerPixel - 300))));
        m_cmdSMSClose->move(outer.width() - m_cmdSMSClose->width() - pxFromTwips(200), 0);
    } catch (...) {
    }
}

void FrmFlashPlayer::Form_Unload() {
    try {
        m_forms.unloadWater();
    } catch (...) {
    }
}

void FrmFlashPlayer::cmdSMSClose_Click() {
    if (m_shockwaveFlash1) {
        m_shockwaveFlash1->StopPlay();
        m_shockwaveFlash1->Stop();
    }
    QCoreApplication::processEvents();
    m_shockwaveFlash1.reset();
    try {
        m_forms.unloadWater();
        if (m_forms.flashPlayer() == this)
            m_forms.unloadFlashPlayer();
        else
            unload();
    } catch (...) {
    }
}

void FrmFlashPlayer::Timer1_Timer() {
    try {
        ++m_tick;
        const bool move = m_tick >= 3;
        if (move)
            m_tick = 0;
        raiseAndMoveWatermark(m_forms, *this, m_forms.context().services.random, move);
    } catch (...) {
    }
}

} // namespace qk::ui
