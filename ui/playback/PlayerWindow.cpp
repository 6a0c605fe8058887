#include "ui/playback/PlayerWindow.h"

#include "app/AppContext.h"
#include "ui/Forms.h"
#include "ui/playback/PlayerKeys.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/api/Playback.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace qk::ui {

PlayerWindow::PlayerWindow(Forms& forms, const QString& name, QSize designSize, int timerMilliseconds, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
    , m_forms(forms)
{
    setObjectName(name);
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(designSize);

    // The window itself holds the keyboard: a focused button would take Space and Enter, the keys
    // a student presses to pause, and close the player.
    setFocusPolicy(Qt::StrongFocus);
    m_cmdSMSClose = makeCloseButton(this);
    connect(m_cmdSMSClose, &QPushButton::clicked, this, &PlayerWindow::cmdSMSClose_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(timerMilliseconds);
    connect(m_timer1, &QTimer::timeout, this, &PlayerWindow::Timer1_Timer);
    m_timer1->start();
}

PlayerWindow::~PlayerWindow() = default;

void PlayerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void PlayerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Whatever had the keyboard before, the player's keys work from the first moment.
    setFocus(Qt::ActiveWindowFocusReason);
}

void PlayerWindow::keyPressEvent(QKeyEvent* event)
{
    // Every key stays here: Space and Enter never reach a button of the window, nor anything else
    // that might close it.
    event->accept();
    const PlayerKey key = playerKeyFor(event->key());
    if (key == PlayerKey::ToggleFullScreen) {
        toggleFullScreen();
    } else if (key == PlayerKey::Escape) {
        if (isFullScreen())
            toggleFullScreen();
    } else if (Playback* shown = playback()) {
        applyPlayerKey(key, *shown);
    }
}

PlaybackChoices& PlayerWindow::runChoices()
{
    static PlaybackChoices choices;
    return choices;
}

void PlayerWindow::attachPlayback(Playback& playback)
{
    const PlaybackChoices chosen = runChoices();
    playback.setVolume(chosen.volume);
    playback.setMuted(chosen.muted);
    playback.setSpeed(chosen.speed);
    connect(&playback, &Playback::audioChanged, this, [](int volume, bool muted) {
        runChoices().volume = volume;
        runChoices().muted = muted;
    });
    connect(&playback, &Playback::speedChanged, this, [](double speed) { runChoices().speed = speed; });
    connect(&playback, &Playback::pictureDoubleClicked, this, &PlayerWindow::toggleFullScreen);
}

void PlayerWindow::toggleFullScreen()
{
    if (isFullScreen())
        showMaximized();
    else
        showFullScreen();
}

void PlayerWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    unload();
}

void PlayerWindow::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer1->stop();
    // The unload step may run pending events, among them the main window's own unload step, which
    // deletes every window at once.
    const QPointer<PlayerWindow> self(this);
    Form_Unload();
    if (self.isNull())
        return;
    hide();
    emit unloaded();
    deleteLater();
}

void PlayerWindow::closeAfterStopping()
{
    if (m_unloaded)
        return;
    try {
        m_forms.unloadWater();
        unload();
    } catch (...) {
    }
}

void PlayerWindow::Timer1_Timer()
{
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
