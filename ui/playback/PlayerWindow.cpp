#include "ui/playback/PlayerWindow.h"

#include "app/AppContext.h"
#include "platform/MessageBoxes.h"
#include "platform/RandomSource.h"
#include "platform/WaitOffThread.h"
#include "platform/ui/ApplicationNames.h"
#include "platform/ui/WaitUntilShown.h"
#include "ui/Forms.h"
#include "ui/playback/ConnectionNote.h"
#include "ui/playback/PictureWatermark.h"
#include "ui/playback/PlayTime.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/playback/PlayerKeys.h"
#include "ui/playback/PlayerWindowParts.h"
#include "ui/playback/ReconnectSchedule.h"
#include "ui/playback/WaitNote.h"
#include "ui/playback/api/Playback.h"
#include "ui/playback/api/Player.h"
#include "ui/widgets/Announce.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>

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

} // namespace

PlayerWindow::PlayerWindow(Forms& forms, const QString& name, QSize designSize, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
    , m_forms(forms)
{
    setObjectName(name);
    // No title bar shows it; the task bar and the window switcher do.
    setWindowTitle(platform::productTitle());
    setAccessibleRole(this, QAccessible::Window);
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
    m_timer1->setInterval(watermarkMoveMs);
    connect(m_timer1, &QTimer::timeout, this, &PlayerWindow::Timer1_Timer);
    m_timer1->start();

    m_keepTimer = new QTimer(this);
    m_keepTimer->setInterval(keepIntervalMs);
    connect(m_keepTimer, &QTimer::timeout, this, &PlayerWindow::keepPosition);

    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(QStringLiteral("idleTimer"));
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(idleMs);
    connect(m_idleTimer, &QTimer::timeout, this, &PlayerWindow::fullScreenIdle);
}

PlayerWindow::~PlayerWindow() = default;

void PlayerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
    // The note goes up before the window manager has maximised the window.
    if (m_waitLabel != nullptr && m_waitLabel->isVisible())
        centreWaitNote();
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
    const PlayerKey key = playerKeyFor(event->key(), event->modifiers());
    if (key == PlayerKey::Close) {
        // The close button's own way out; nothing of this window may be touched afterwards.
        cmdSMSClose_Click();
    } else if (key == PlayerKey::ToggleFullScreen) {
        toggleFullScreen();
    } else if (key == PlayerKey::Retry) {
        retryByKey();
    } else if (key == PlayerKey::Escape) {
        if (m_countdown.isRunning())
            cancelCountdown();
        else if (isFullScreen())
            toggleFullScreen();
    } else if (Playback* shown = playback()) {
        // A student who plays or seeks at the end of a part has chosen to stay with it.
        if (m_countdown.isRunning() && movesPlayback(key))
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
        if (!paused && m_countdown.isRunning())
            cancelCountdown();
        // A paused part's place does not move: kept as it pauses, then again from when it plays on.
        if (paused) {
            keepPosition();
            m_keepTimer->stop();
        } else if (!m_closing && m_part) {
            m_keepTimer->start();
        }
    });
    m_wait = new WaitNote(waitLabel(), playback, m_forms.context().services.clock);
    m_wait->setCanRetry(static_cast<bool>(m_replay));
    connect(&playback, &Playback::waitingChanged, m_wait, &WaitNote::setEngineWaiting);
    // A retry the student asks for is not one of the automatic tries.
    connect(m_wait, &WaitNote::retryRequested, this,
            [this] { replayFromHere(m_reconnects.tries(), placeAfterDrop()); });
    connect(&playback, &Playback::stopped, this, &PlayerWindow::keepPosition);
    connect(&playback, &Playback::positionChanged, this, [this](qint64 ms) {
        if (ms > 0)
            m_placeHeld = false;
        m_progress.notePosition(ms);
        // Only the picture playing on proves the connection good again; a leap to the end does not.
        if (!m_progress.lastWasJump())
            m_reconnects.notePosition(ms, m_startedAtMs);
        // The try got the picture moving again.
        if (m_connection != nullptr && !m_connection->offersRetry() && reconnectWaitedFor() == 0 &&
            ms >= m_startedAtMs + 1000)
            m_connection->hide();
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

void PlayerWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        fullScreenChanged();
}

void PlayerWindow::fullScreenChanged()
{
    const FullScreenChrome::Change change = m_chrome.windowStateChanged(isFullScreen(), m_unloaded);
    if (change == FullScreenChrome::Change::None)
        return;
    if (change == FullScreenChrome::Change::Enter) {
        qApp->installEventFilter(this);
        m_idleTimer->start();
    } else {
        qApp->removeEventFilter(this);
        m_idleTimer->stop();
        showControlsAgain();
    }
}

void PlayerWindow::attachWatermark(Player& player)
{
    m_watermark = new PictureWatermark(*player.picture());
    connect(&player, &Player::videoSizeChanged, m_watermark, &PictureWatermark::setVideoSize);
}

void PlayerWindow::showWatermark()
{
    if (m_watermark == nullptr || m_unloaded)
        return;
    const AppState& state = m_forms.context().state;
    m_watermark->setCaption(state.stuSN, state.stuName);
    moveWatermark();
    m_watermark->show();
}

void PlayerWindow::hideWatermark()
{
    if (m_watermark != nullptr)
        m_watermark->hide();
}

void PlayerWindow::moveWatermark()
{
    Services& services = m_forms.context().services;
    const double r1 = services.random.next();
    const double r2 = services.random.next();
    m_watermark->moveTo(r1, r2);
}

void PlayerWindow::fullScreenIdle()
{
    auto* bar = findChild<QWidget*>(QStringLiteral("transportBar"));
    switch (m_chrome.idleEnded(isFullScreen(), bar != nullptr && bar->underMouse())) {
    case FullScreenChrome::Idle::Ignore:
        return;
    case FullScreenChrome::Idle::WaitMore:
        m_idleTimer->start();
        return;
    case FullScreenChrome::Idle::Hide:
        if (bar != nullptr)
            bar->hide();
        setCursor(Qt::BlankCursor);
        return;
    }
}

void PlayerWindow::showControlsAgain()
{
    if (!m_chrome.controlsBack())
        return;
    if (QWidget* bar = findChild<QWidget*>(QStringLiteral("transportBar")))
        bar->show();
    unsetCursor();
}

void PlayerWindow::setPartTitle(const QString& lesson, int number, int count)
{
    const QString part = count > 0 ? QStringLiteral(u"第 %1 / %2 片").arg(number).arg(count) : QString();
    QStringList title;
    for (const QString& piece : {lesson.trimmed(), part, platform::productTitle()})
        if (!piece.isEmpty())
            title.append(piece);
    setWindowTitle(title.join(QStringLiteral(" - ")));
    if (Playback* shown = playback())
        shown->setPartLabel(part);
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
    m_progress.noteStart(startedAtMs);
    if (pendingHandover() && pendingHandover()->part == part) {
        m_continuesReplay = true;
        m_reconnects.setTries(pendingHandover()->reconnects);
        // Until the picture moves again, the student sees which try this is.
        if (m_reconnects.tries() > 0)
            connection().showTrying(m_reconnects.tries());
    }
    pendingHandover().reset();
    if (startedAtMs <= 0)
        return;
    m_resumeNote = makeNote(QStringLiteral("resumeNote"));
    m_resumeNote->setText(QStringLiteral(u"從 %1 繼續播放").arg(formatPlayTime(startedAtMs)) +
                          QStringLiteral(u"\n按 Home 或點這裡從頭播放"));
    m_resumeNote->adjustSize();
    m_resumeNote->move(24, 48);
    m_resumeNote->show();
    m_resumeNote->raise();
    announce(m_resumeNote, m_resumeNote->text(), Politeness::Polite);
    QTimer::singleShot(resumeNoteMs, m_resumeNote, &QWidget::hide);
}

QLabel* PlayerWindow::makeNote(const QString& name)
{
    auto* note = new QLabel(this);
    note->setObjectName(name);
    note->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 180); padding: 8px; font-size: 14pt; }"));
    note->setCursor(Qt::PointingHandCursor);
    // Both players draw their pictures as ordinary widgets, so an ordinary label shows above them.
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
    if (m_closing)
        return;
    if (endedEarly()) {
        // The engine's idea of where it stopped is not the student's place.
        m_placeHeld = true;
        // Queued, out of the engine's own news (the retry replaces this window); and never inside
        // a server wait, since the retry is a request of its own.
        QMetaObject::invokeMethod(
            this, [this] { RunAfterWait(this, [this] { partEndedEarly(); }); }, Qt::QueuedConnection);
        return;
    }
    if (!m_playNext || m_countdown.isRunning())
        return;
    if (m_nextNote == nullptr) {
        m_nextNote = makeNote(QStringLiteral("nextPartNote"));
        m_nextNote->setAlignment(Qt::AlignCenter);
        announceWhenShown(m_nextNote, Politeness::Polite);
        m_countdownTimer = new QTimer(this);
        m_countdownTimer->setInterval(1000);
        connect(m_countdownTimer, &QTimer::timeout, this, &PlayerWindow::countdownTick);
    }
    m_countdown.start();
    countdownTick();
    m_countdownTimer->start();
}

bool PlayerWindow::endedEarly() const
{
    const Playback* shown = const_cast<PlayerWindow*>(this)->playback();
    if (shown == nullptr)
        return false;
    return ReconnectPolicy::endedEarly(m_progress.endReachedMs(shown->positionMs()), shown->durationMs());
}

void PlayerWindow::partEndedEarly()
{
    // A lost connection, or a file shorter than it says: the part is played again from here, as
    // after any dropped connection, before the student is told.
    Playback* shown = playback();
    if (m_closing || shown == nullptr)
        return;
    const qint64 place = std::max(m_progress.endReachedMs(shown->positionMs()), m_startedAtMs);
    if (m_replay && m_part && m_reconnects.mayReconnect(true)) {
        tryAgainAfterPause(place);
        return;
    }
    if (m_connection != nullptr)
        m_connection->hide();
    if (m_part)
        keepPlace(*m_part, place, shown->durationMs(), m_progress.watchedMs(), m_place,
                  m_forms.context().services.boxes);
    // The engine's idea of where it stopped is not the student's place.
    m_placeHeld = true;
    if (m_wait != nullptr)
        m_wait->stop();
    m_forms.context().services.boxes.show(
        QStringLiteral(u"影片在 %1 提前結束，影片檔可能不完整或已損壞。").arg(formatPlayTime(place)) +
            (m_part ? QStringLiteral(u"\n已記下這個位置，下次開啟會從這裡繼續。") : QString()),
        platform::BoxIcon::Error);
}

void PlayerWindow::countdownTick()
{
    switch (m_countdown.tick()) {
    case NextPartCountdown::Step::Nothing:
        return;
    case NextPartCountdown::Step::PlayNext:
        m_countdownTimer->stop();
        m_nextNote->hide();
        playNextPart();
        return;
    case NextPartCountdown::Step::Show:
        m_nextNote->setText(m_countdown.note());
        m_nextNote->adjustSize();
        m_nextNote->move((width() - m_nextNote->width()) / 2, (height() - m_nextNote->height()) / 2);
        m_nextNote->show();
        m_nextNote->raise();
        return;
    }
}

void PlayerWindow::cancelCountdown()
{
    m_countdown.cancel();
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
    if (m_wait != nullptr)
        m_wait->setCanRetry(static_cast<bool>(m_replay));
}

bool PlayerWindow::reconnectAfterDrop(PlaybackFault fault)
{
    if ((!faultMayPass(fault) && fault != PlaybackFault::Damaged) || !m_replay || !m_part || m_closing ||
        playback() == nullptr)
        return false;
    // A part that never played may simply not be there: the window's own report says what it is.
    const bool played = m_progress.lastSeenMs() > 0 || m_continuesReplay;
    if (!played)
        return false;
    // Data that ends before the part does, however the engine words it, is an early end.
    if (fault == PlaybackFault::Damaged) {
        if (m_wait != nullptr)
            m_wait->stop();
        partEndedEarly();
        return true;
    }
    if (m_wait != nullptr)
        m_wait->stop();
    const qint64 place = placeAfterDrop();
    if (Playback* shown = playback(); place > 0 && shown != nullptr)
        keepPlace(*m_part, place, shown->durationMs(), m_progress.watchedMs(), m_place,
                  m_forms.context().services.boxes);
    if (!m_reconnects.mayReconnect(played)) {
        showConnectionLost(place);
        return true;
    }
    tryAgainAfterPause(place);
    return true;
}

void PlayerWindow::tryAgainAfterPause(qint64 placeMs)
{
    const int number = m_reconnects.tries() + 1;
    connection().showTrying(number);
    if (m_schedule == nullptr)
        m_schedule = new ReconnectSchedule(m_forms.context().services.clock, this);
    // Never inside a server wait: the try is a request of its own.
    m_schedule->start(number, ReconnectPolicy::pauseBeforeTryMs(number), [this, number, placeMs] {
        RunAfterWait(this, [this, number, placeMs] { replayFromHere(number, placeMs); });
    });
}

void PlayerWindow::reconnectTick()
{
    if (m_schedule != nullptr)
        m_schedule->check();
}

int PlayerWindow::reconnectWaitedFor() const
{
    return m_schedule != nullptr ? m_schedule->number() : 0;
}

qint64 PlayerWindow::placeAfterDrop() const
{
    const qint64 lastSeen = m_progress.lastSeenMs();
    if (lastSeen <= 0)
        return m_startedAtMs;
    // An engine that leapt to the end without data was never there.
    Playback* shown = const_cast<PlayerWindow*>(this)->playback();
    if (m_progress.lastWasJump() && shown != nullptr && !ReconnectPolicy::endedEarly(lastSeen, shown->durationMs()))
        return std::max(m_progress.endReachedMs(lastSeen), m_startedAtMs);
    return lastSeen;
}

ConnectionNote& PlayerWindow::connection()
{
    if (m_connection == nullptr) {
        m_connection = new ConnectionNote(this);
        connect(m_connection, &ConnectionNote::retryRequested, this, [this] {
            // The student's own try starts a fresh count.
            RunAfterWait(this, [this] { replayFromHere(0, placeAfterDrop()); });
        });
    }
    return *m_connection;
}

void PlayerWindow::showConnectionLost(qint64 placeMs)
{
    if (m_schedule != nullptr)
        m_schedule->cancel();
    m_placeHeld = true;
    connection().showLost(QStringLiteral(u"與影片伺服器的連線中斷，重新連線 %1 次都沒有成功。\n").arg(maxReconnects) +
                          QStringLiteral(u"已記下看到的位置（%1），可以稍後按「重試」從這裡繼續，或關閉視窗下次再看。")
                              .arg(formatPlayTime(placeMs)));
}

bool PlayerWindow::retryByKey()
{
    if (m_connection != nullptr && m_connection->offersRetry()) {
        emit m_connection->retryRequested();
        return true;
    }
    if (m_wait != nullptr && m_wait->isStalled() && m_replay) {
        emit m_wait->retryRequested();
        return true;
    }
    return false;
}

void PlayerWindow::replayFromHere(int counted, qint64 placeMs)
{
    if (!m_replay || !m_part || m_closing)
        return;
    if (m_schedule != nullptr)
        m_schedule->cancel();
    Playback* shown = playback();
    if (placeMs > 0 && shown != nullptr)
        keepPlace(*m_part, placeMs, shown->durationMs(), m_progress.watchedMs(), m_place,
                  m_forms.context().services.boxes);
    m_closing = true; // the stopped player's place is not the student's
    pendingHandover() = Handover{*m_part, counted, placeMs};
    // The replay replaces this window; nothing of it may be touched afterwards.
    const std::function<void()> replay = m_replay;
    replay();
}

QLabel* PlayerWindow::waitNote() const
{
    return m_wait != nullptr ? &m_wait->label() : nullptr;
}

QLabel& PlayerWindow::waitLabel()
{
    if (m_waitLabel == nullptr) {
        m_waitLabel = makeNote(QStringLiteral("waitNote"));
        // Read at a glance from across the room: larger than the bar's writing.
        m_waitLabel->setStyleSheet(QStringLiteral(
            "QLabel { color: white; background: rgba(0, 0, 0, 190); padding: 14px 24px; font-size: 20pt; "
            "border-radius: 8px; }"));
        m_waitLabel->setAlignment(Qt::AlignCenter);
    }
    return *m_waitLabel;
}

void PlayerWindow::showLoading()
{
    QLabel& note = waitLabel();
    note.setText(QStringLiteral(u"◐ 影片載入中…"));
    note.adjustSize();
    centreWaitNote();
    note.show();
    note.raise();
    // Seen before the players load and the engine starts, which may keep this thread for seconds
    // at the first video of a run.
    if (QWindow* shown = windowHandle())
        platform::WaitUntilShown(*shown, loadingShownWithinMs);
}

void PlayerWindow::centreWaitNote()
{
    m_waitLabel->move((width() - m_waitLabel->width()) / 2, (height() - m_waitLabel->height()) / 2);
}

void PlayerWindow::waitFromStart()
{
    if (m_wait != nullptr)
        m_wait->waitFromStart();
}

void PlayerWindow::playbackFailed()
{
    if (m_wait != nullptr)
        m_wait->stop();
}

void PlayerWindow::stallTimeout()
{
    if (m_wait != nullptr)
        m_wait->showStalled();
}

bool PlayerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // In full screen every movement of the mouse over this window brings the pointer and the bar back.
    if (event->type() == QEvent::MouseMove && m_chrome.isFullScreen() && watched == windowHandle()) {
        showControlsAgain();
        m_idleTimer->start();
        return false;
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
    if (m_closing || m_placeHeld || !m_part)
        return;
    Playback* shown = playback();
    // Before the media is known, the position is not yet the part's.
    if (shown == nullptr || shown->durationMs() <= 0)
        return;
    keepPlace(*m_part, shown->positionMs(), shown->durationMs(), m_progress.watchedMs(), m_place,
              m_forms.context().services.boxes);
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
    qApp->removeEventFilter(this);
    // Judged before the window hides, which leaves no window active until one is asked for.
    const bool inUse = isActiveWindow();
    Form_Unload();
    hide();
    if (inUse)
        m_forms.returnToWindowBeforePlayers();
    emit unloaded();
    deleteLater();
}

void PlayerWindow::closeAfterStopping()
{
    if (m_unloaded)
        return;
    unload();
}

void PlayerWindow::Timer1_Timer()
{
    // Hidden, it keeps still: a watermark shown later starts from a fresh place of its own.
    if (m_watermark != nullptr && !m_watermark->isHidden())
        moveWatermark();
}

} // namespace qk::ui
