#include "ui/playback/PlayerWindow.h"

#include "app/AppContext.h"
#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/playback/PlayerKeys.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/api/Playback.h"
#include "ui/widgets/Announce.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace qk::ui {

namespace {

// A replay hands its count of tries to the window it opens for the same part.
struct Handover {
    PartKey part;
    int reconnects = 0;
    qint64 positionMs = 0;
};
std::optional<Handover>& pendingHandover()
{
    static std::optional<Handover> handover;
    return handover;
}

QString formatResumeTime(qint64 ms)
{
    const qint64 total = ms / 1000;
    const QString ss = QString::number(total % 60).rightJustified(2, u'0');
    const QString mm = QString::number((total / 60) % 60);
    if (total >= 3600)
        return QString::number(total / 3600) + u':' + mm.rightJustified(2, u'0') + u':' + ss;
    return mm + u':' + ss;
}

} // namespace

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

    m_keepTimer = new QTimer(this);
    m_keepTimer->setInterval(keepIntervalMs);
    connect(m_keepTimer, &QTimer::timeout, this, &PlayerWindow::keepPosition);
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
        if (m_countdown > 0)
            cancelCountdown();
        else if (isFullScreen())
            toggleFullScreen();
    } else if (Playback* shown = playback()) {
        // A student who plays or seeks at the end of a part has chosen to stay with it.
        if (m_countdown > 0 && movesPlayback(key))
            cancelCountdown();
        if (applyPlayerKey(key, *shown) && key == PlayerKey::ToStart && m_resumeNote != nullptr)
            m_resumeNote->hide();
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
    connect(&playback, &Playback::ended, this, &PlayerWindow::partEnded);
    // Played again from the bar or the picture after its end, the part is not left for the next one.
    connect(&playback, &Playback::pausedChanged, this, [this](bool paused) {
        if (!paused && m_countdown > 0)
            cancelCountdown();
    });
    connect(&playback, &Playback::waitingChanged, this, &PlayerWindow::setWaiting);
    connect(&playback, &Playback::positionChanged, this, [this](qint64 ms) {
        if (ms > 0)
            m_lastSeenMs = ms;
        if (m_reconnects > 0 && ms >= m_startedAtMs + reconnectsForgottenAfterMs)
            m_reconnects = 0;
    });
    // Queued, out of the button's own click; and never inside a server wait, since the next part is
    // a request of its own.
    connect(
        &playback, &Playback::nextPartRequested, this, [this] { RunAfterWait(this, [this] { playNextPart(); }); },
        Qt::QueuedConnection);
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

qint64 PlayerWindow::startPositionFor(const PartKey& part, qint64 firstOffsetMs)
{
    if (pendingHandover() && pendingHandover()->part == part && pendingHandover()->positionMs > 0)
        return pendingHandover()->positionMs;
    return resumeStore().startPositionMs(part, firstOffsetMs);
}

void PlayerWindow::setPart(const PartKey& part, qint64 startedAtMs)
{
    m_part = part;
    m_startedAtMs = startedAtMs;
    m_keepTimer->start();
    if (pendingHandover() && pendingHandover()->part == part)
        m_reconnects = pendingHandover()->reconnects;
    pendingHandover().reset();
    if (startedAtMs <= 0)
        return;
    m_resumeNote = makeNote(QStringLiteral("resumeNote"));
    m_resumeNote->setText(QStringLiteral(u"從 %1 繼續播放").arg(formatResumeTime(startedAtMs)) +
                          QStringLiteral(u"\n按 Home 或點這裡從頭播放"));
    m_resumeNote->adjustSize();
    m_resumeNote->move(24, 48);
    m_resumeNote->show();
    m_resumeNote->raise();
    QTimer::singleShot(resumeNoteMs, m_resumeNote, &QWidget::hide);
}

QLabel* PlayerWindow::makeNote(const QString& name)
{
    auto* note = new QLabel(this);
    note->setObjectName(name);
    note->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 180); padding: 8px; font-size: 14pt; }"));
    note->setCursor(Qt::PointingHandCursor);
    // Over a picture that is a native window, the note must be one too; over an ordinary widget a
    // native note would only hide what is under it.
    if (m_pictureIsNative)
        note->setAttribute(Qt::WA_NativeWindow);
    note->installEventFilter(this);
    return note;
}

void PlayerWindow::setNextPart(std::function<void()> playNext)
{
    m_playNext = std::move(playNext);
    if (Playback* shown = playback())
        shown->setHasNextPart(static_cast<bool>(m_playNext));
}

void PlayerWindow::partEnded()
{
    if (!m_playNext || m_countdown > 0 || m_closing)
        return;
    if (m_nextNote == nullptr) {
        m_nextNote = makeNote(QStringLiteral("nextPartNote"));
        m_nextNote->setAlignment(Qt::AlignCenter);
        announceWhenShown(m_nextNote);
        m_countdownTimer = new QTimer(this);
        m_countdownTimer->setInterval(1000);
        connect(m_countdownTimer, &QTimer::timeout, this, &PlayerWindow::countdownTick);
    }
    m_countdown = countdownSeconds + 1;
    countdownTick();
    m_countdownTimer->start();
}

void PlayerWindow::countdownTick()
{
    if (m_countdown <= 0)
        return;
    if (--m_countdown == 0) {
        m_countdownTimer->stop();
        m_nextNote->hide();
        playNextPart();
        return;
    }
    m_nextNote->setText(QStringLiteral(u"下一片 %1…").arg(m_countdown) + QStringLiteral(u"\n點一下或按 Esc 取消"));
    m_nextNote->adjustSize();
    m_nextNote->move((width() - m_nextNote->width()) / 2, (height() - m_nextNote->height()) / 2);
    m_nextNote->show();
    m_nextNote->raise();
}

void PlayerWindow::cancelCountdown()
{
    m_countdown = 0;
    if (m_countdownTimer != nullptr)
        m_countdownTimer->stop();
    if (m_nextNote != nullptr)
        m_nextNote->hide();
}

void PlayerWindow::playNextPart()
{
    if (!m_playNext || m_closing)
        return;
    cancelCountdown();
    // The next part replaces this window; nothing of it may be touched afterwards.
    const std::function<void()> playNext = m_playNext;
    playNext();
}

void PlayerWindow::setReplay(std::function<void()> replay)
{
    m_replay = std::move(replay);
}

bool PlayerWindow::reconnectAfterDrop()
{
    Playback* shown = playback();
    if (!m_replay || !m_part || m_closing || shown == nullptr || m_lastSeenMs <= 0 || shown->durationMs() <= 0 ||
        m_reconnects >= maxReconnects)
        return false;
    replayFromHere(m_reconnects + 1);
    return true;
}

void PlayerWindow::replayFromHere(int counted)
{
    if (!m_replay || !m_part || m_closing)
        return;
    Playback* shown = playback();
    if (m_lastSeenMs > 0 && shown != nullptr)
        resumeStore().record(*m_part, m_lastSeenMs, shown->durationMs());
    m_closing = true; // the stopped player's place is not the student's
    pendingHandover() = Handover{*m_part, counted, m_lastSeenMs};
    // The replay replaces this window; nothing of it may be touched afterwards.
    const std::function<void()> replay = m_replay;
    replay();
}

void PlayerWindow::setWaiting(bool waiting)
{
    if (!waiting) {
        m_stalled = false;
        if (m_waitNote != nullptr) {
            m_waitNote->hide();
            m_spinTimer->stop();
            m_stallTimer->stop();
        }
        return;
    }
    if (m_waitNote == nullptr) {
        m_waitNote = makeNote(QStringLiteral("waitNote"));
        m_waitNote->setAlignment(Qt::AlignCenter);
        m_spinTimer = new QTimer(this);
        m_spinTimer->setInterval(150);
        connect(m_spinTimer, &QTimer::timeout, this, &PlayerWindow::spin);
        m_stallTimer = new QTimer(this);
        m_stallTimer->setSingleShot(true);
        m_stallTimer->setInterval(stallMs);
        connect(m_stallTimer, &QTimer::timeout, this, &PlayerWindow::stallTimeout);
    }
    if (m_waitNote->isVisible())
        return;
    m_stalled = false;
    spin();
    m_spinTimer->start();
    m_stallTimer->start();
}

void PlayerWindow::spin()
{
    static const QString frames[] = {QStringLiteral(u"◐"), QStringLiteral(u"◓"), QStringLiteral(u"◑"),
                                     QStringLiteral(u"◒")};
    if (m_stalled)
        return;
    m_spin = (m_spin + 1) % 4;
    m_waitNote->setText(frames[m_spin] + QStringLiteral(u" 影片載入中…"));
    m_waitNote->adjustSize();
    m_waitNote->move((width() - m_waitNote->width()) / 2, (height() - m_waitNote->height()) / 2);
    m_waitNote->show();
    m_waitNote->raise();
}

void PlayerWindow::stallTimeout()
{
    if (m_waitNote == nullptr || !m_waitNote->isVisible())
        return;
    m_stalled = true;
    m_spinTimer->stop();
    m_waitNote->setText(m_replay ? QStringLiteral(u"影片超過 20 秒沒有資料，可能是網路不穩。\n點這裡重試")
                                 : QStringLiteral(u"影片超過 20 秒沒有資料，可能是網路不穩。"));
    m_waitNote->adjustSize();
    m_waitNote->move((width() - m_waitNote->width()) / 2, (height() - m_waitNote->height()) / 2);
}

bool PlayerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_waitNote && event->type() == QEvent::MouseButtonPress) {
        // A retry the student asks for is not one of the automatic tries.
        if (m_stalled)
            replayFromHere(m_reconnects);
        return true;
    }
    if (watched == m_nextNote && event->type() == QEvent::MouseButtonPress) {
        cancelCountdown();
        return true;
    }
    if (watched == m_resumeNote && event->type() == QEvent::MouseButtonPress) {
        if (Playback* shown = playback())
            shown->seekTo(0);
        m_resumeNote->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PlayerWindow::keepPosition()
{
    if (m_closing || !m_part)
        return;
    Playback* shown = playback();
    // Before the media is known, the position is not yet the part's.
    if (shown == nullptr || shown->durationMs() <= 0)
        return;
    resumeStore().record(*m_part, shown->positionMs(), shown->durationMs());
}

void PlayerWindow::keepFinalPosition()
{
    keepPosition();
    cancelCountdown();
    m_closing = true;
    m_keepTimer->stop();
}

void PlayerWindow::unload()
{
    if (m_unloaded)
        return;
    keepFinalPosition();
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
