/*
 * Builds a media player control over QMediaPlayer. A container widget stacks a SinkVideoWidget
 * above a TransportBar, and QtPlayback wraps the player and its audio output for the bar and
 * callers. Error and status news from the player is deferred through RunAfterWait, so the window
 * never reacts inside a handler waiting for the server. setURL starts playback and arms a one-shot
 * watch for the first valid frame. Errors are gathered in the MediaErrorQueue and announced once
 * per burst; presses on the picture are reported with button and modifier bitmasks.
 */
#include "ui/playback/engines/QtMediaPlayerControl.h"

#include "platform/WaitOffThread.h"

#include "ui/playback/api/ErrorText.h"
#include "ui/playback/engines/QtPlayback.h"
#include "ui/playback/engines/SinkVideoWidget.h"
#include "ui/playback/engines/TransportBar.h"

#include <QAudioOutput>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace qk::ui {

namespace {

// Left is 1, right 2, middle 4: left and middle held together give 5. These are all the buttons
// down at the press, not only the one pressed.
int buttonMask(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) | (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

// Shift is 1, Control 2, Alt 4: Control+Shift gives 3.
int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

// The container is a child of `parent`, so the parent may delete it first; the player objects are
// children of this control.
QtMediaPlayerControl::QtMediaPlayerControl(QWidget* parent)
{
    m_widget = new QWidget(parent);
    m_widget->setObjectName(QStringLiteral("WindowsMediaPlayer1"));
    m_video = new SinkVideoWidget(m_widget);
    m_video->setFocusPolicy(Qt::NoFocus);

    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_video->videoSink());
    // The transport bar keeps a reference to the playback object, so the playback object must
    // exist before the bar is built.
    m_playback = new QtPlayback(*m_player, *m_audio, this);

    m_bar = new TransportBar(*m_playback, m_widget);
    auto* column = new QVBoxLayout(m_widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_video, 1);
    column->addWidget(m_bar);

    // Presses and double-clicks on the picture reach eventFilter through this filter.
    m_video->installEventFilter(this);

    // What the window does about the player's news may change its state or start a request: never
    // under a handler waiting for the server.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& detail) {
        RunAfterWait(this, [this, error, detail] { errorOccurred(error, detail); });
    });
    const auto statusChange = [this] { RunAfterWait(this, [this] { emit StatusChange(); }); };
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, statusChange);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, statusChange);
}

// The frame watch goes first so FirstFrame cannot fire during teardown. The sink is detached
// before the widget that owns it is deleted. If the parent already deleted the container, the
// QPointer is null and the delete does nothing.
QtMediaPlayerControl::~QtMediaPlayerControl()
{
    disconnect(m_frameWatch);
    m_player->stop();
    m_player->setVideoSink(nullptr);
    delete m_widget.data();
}

QWidget* QtMediaPlayerControl::widget()
{
    return m_widget;
}

// A seek still waiting from the previous source is dropped first. An empty url clears the source
// and stops there: no watch, no play.
void QtMediaPlayerControl::setURL(const QString& url)
{
    m_url = url;
    m_playback->forgetPendingSeek();
    m_player->setSource(QUrl(url));
    if (url.isEmpty())
        return;
    watchForFirstFrame();
    m_player->play(); // autoStart
}

void QtMediaPlayerControl::close()
{
    m_playback->forgetPendingSeek();
    m_player->stop();
    m_player->setSource(QUrl());
    m_url.clear();
}

bool QtMediaPlayerControl::fullScreen() const
{
    return m_fullScreen;
}

void QtMediaPlayerControl::setFullScreen(bool on)
{
    // The picture never leaves the window: full screen is the window's, with the watermark drawn in it.
    m_fullScreen = on;
    emit StatusChange();
}

void QtMediaPlayerControl::setEnabled(bool on)
{
    m_widget->setEnabled(on);
}

void QtMediaPlayerControl::play()
{
    m_player->play();
}

void QtMediaPlayerControl::pause()
{
    m_player->pause();
}

void QtMediaPlayerControl::stop()
{
    m_player->stop();
}

void QtMediaPlayerControl::setCurrentPosition(double seconds)
{
    // Seconds become milliseconds, truncated: 12.5 gives 12500. The seek waits inside QtPlayback
    // until the media can seek.
    m_playback->seekTo(static_cast<qint64>(seconds * 1000.0));
}

double QtMediaPlayerControl::currentPosition() const
{
    return static_cast<double>(m_player->position()) / 1000.0;
}

Playback& QtMediaPlayerControl::playback()
{
    return *m_playback;
}

void QtMediaPlayerControl::watchForFirstFrame()
{
    disconnect(m_frameWatch);
    // Each setURL replaces the watch. Invalid frames are skipped, and the first valid one
    // disconnects the watch before announcing, so FirstFrame fires once per source.
    m_frameWatch =
        connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!frame.isValid())
                return;
            disconnect(m_frameWatch);
            emit FirstFrame();
        });
}

QString QtMediaPlayerControl::describe(QMediaPlayer::Error error, const QString& detail)
{
    // The error code only picks the fallback handed to faultNamedIn together with the detail; any
    // code other than these three falls back to Unknown.
    PlaybackFault otherwise = PlaybackFault::Unknown;
    if (error == QMediaPlayer::NetworkError)
        otherwise = PlaybackFault::Unreachable;
    else if (error == QMediaPlayer::FormatError)
        otherwise = PlaybackFault::Format;
    else if (error == QMediaPlayer::AccessDeniedError)
        otherwise = PlaybackFault::Refused;
    return playbackFailureText(faultNamedIn(detail, otherwise), detail);
}

void QtMediaPlayerControl::errorOccurred(QMediaPlayer::Error error, const QString& detail)
{
    if (error == QMediaPlayer::NoError)
        return;
    // Every error of a burst is queued, but only the first schedules an announcement. The flag is
    // cleared inside the deferred call, so a later burst is announced again. Error is emitted only
    // if the queue still holds errors at that time.
    m_errors.add(describe(error, detail));
    // One failure arrives as a burst of errors; announce the burst once, with the queue filled.
    if (m_errorAnnounced)
        return;
    m_errorAnnounced = true;
    // A zero-time single shot is a queued call, which a wait begun before its turn would let through.
    QTimer::singleShot(0, this, [this] {
        RunAfterWait(this, [this] {
            m_errorAnnounced = false;
            if (m_errors.errorCount() > 0)
                emit Error();
        });
    });
}

bool QtMediaPlayerControl::eventFilter(QObject* watched, QEvent* event)
{
    // Coordinates are relative to the video widget. The base filter's result is returned, so the
    // event still reaches the widget.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        emit MouseDown(buttonMask(mouse->buttons()), shiftMask(mouse->modifiers()), at.x(), at.y());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        emit m_playback->pictureDoubleClicked();
    }
    return MediaPlayerControl::eventFilter(watched, event);
}

} // namespace qk::ui
