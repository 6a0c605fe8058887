#include "ui/playback/FrmWMPPlayer.h"

#include "app/AppContext.h"
#include "platform/MessageBoxes.h"
#include "ui/Forms.h"
#include "ui/playback/MediaPlayerControl.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/PlayerWindowParts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace qk::ui {

FrmWMPPlayer::FrmWMPPlayer(Forms& forms, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
    , m_forms(forms) {
    setObjectName(QStringLiteral("frmWMPPlayer"));
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(830, 610);

    m_player = forms.players().createMediaPlayer(this);
    m_player->widget()->move(0, 0);
    m_cmdSMSClose = makeCloseButton(this);
    // The picture may be a native window; the button must be one too to stay above it.
    m_cmdSMSClose->setAttribute(Qt::WA_NativeWindow);
    m_cmdSMSClose->raise();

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
    connect(stop, &QAction::triggered, this, [this] { m_player->controls().stop(); });

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &FrmWMPPlayer::Timer1_Timer);
    m_timer1->start();

    connect(m_cmdSMSClose, &QPushButton::clicked, this, &FrmWMPPlayer::cmdSMSClose_Click);
    connect(m_player.get(), &MediaPlayerControl::StatusChange, this, &FrmWMPPlayer::WindowsMediaPlayer1_StatusChange);
    connect(m_player.get(), &MediaPlayerControl::Error, this, &FrmWMPPlayer::WindowsMediaPlayer1_Error);
    connect(m_player.get(), &MediaPlayerControl::MouseDown, this, &FrmWMPPlayer::WindowsMediaPlayer1_MouseDown);
    Form_Resize();
}

FrmWMPPlayer::~FrmWMPPlayer() {
    // The control's picture is a child of this window; the control goes first.
    m_player.reset();
}

void FrmWMPPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmWMPPlayer::closeEvent(QCloseEvent* event) {
    event->accept();
    unload();
}

void FrmWMPPlayer::unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer1->stop();
    Form_Unload();
    hide();
    emit unloaded();
    deleteLater();
}

void FrmWMPPlayer::Form_Resize() {
    try {
        const QRect outer = frameGeometry();
        const int w = outer.width() * twipsPerPixel;
        const int h = outer.height() * twipsPerPixel;
        m_cmdSMSClose->move(outer.width() - m_cmdSMSClose->width() - pxFromTwips(200), 0);
        m_player->widget()->resize(qMax(0, pxFromTwips(w - 200)), qMax(0, pxFromTwips(h - 1000)));
    } catch (...) {
    }
}

void FrmWMPPlayer::Form_Unload() {
    try {
        m_player->controls().stop();
        m_player->close();
        QCoreApplication::processEvents();
    } catch (...) {
    }
    try {
        m_forms.unloadWater();
    } catch (...) {
    }
}

void FrmWMPPlayer::cmdSMSClose_Click() {
    m_player->controls().stop();
    m_player->close();
    QCoreApplication::processEvents();
    try {
        m_forms.unloadWater();
        if (m_forms.wmpPlayer() == this)
            m_forms.unloadWMPPlayer();
        else
            unload();
    } catch (...) {
    }
}

void FrmWMPPlayer::Timer1_Timer() {
    try {
        ++m_tick;
        const bool move = m_tick >= 3;
        if (move)
            m_tick = 0;
        raiseAndMoveWatermark(m_forms, *this, m_forms.context().services.random, move);
    } catch (...) {
    }
}

void FrmWMPPlayer::WindowsMediaPlayer1_StatusChange() {
    if (m_player->fullScreen())
        m_player->setFullScreen(false);
}

void FrmWMPPlayer::WindowsMediaPlayer1_Error() {
    // A box waits in its own event loop, where the player may announce more errors of the same failure.
    if (m_handlingError || m_unloaded)
        return;
    m_handlingError = true;
    platform::MessageBoxes& boxes = m_forms.context().services.boxes;
    MediaErrorQueue& queue = m_player->error();
    const int n = queue.errorCount();
    for (int i = 0; i < n && i < 3; ++i)
        boxes.show(queue.item(i).errorDescription, platform::BoxIcon::None);
    queue.clearErrorQueue();
    Forms& forms = m_forms;
    if (forms.wmpPlayer() == this)
        forms.unloadWMPPlayer();
    else
        unload();
    if (forms.showHelpWMP())
        forms.showHelpWMP()();
}

void FrmWMPPlayer::WindowsMediaPlayer1_MouseDown(int nButton, int /*nShiftState*/, double /*fX*/, double /*fY*/) {
    if (nButton != 2 && nButton != 3)
        return;
    m_player->setEnabled(false);
    m_player->setEnabled(true);
    m_mnuControl->popup(QCursor::pos());
}

} // namespace qk::ui
