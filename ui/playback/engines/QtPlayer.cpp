#include "ui/playback/engines/QtPlayer.h"

#include "ui/playback/api/EngineWait.h"
#include "ui/playback/api/ErrorText.h"
#include "ui/playback/engines/QtPlayback.h"
#include "ui/playback/engines/SinkVideoWidget.h"
#include "ui/playback/engines/TransportBar.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <utility>

namespace qk::ui {

namespace {
// The program's log takes the players' records under this name (the module knows nothing of the log).
Q_LOGGING_CATEGORY(lcEngine, "qk.player", QtInfoMsg)
} // namespace

QtPlayer::QtPlayer(QWidget* parent)
{
    m_widget = new QWidget(parent);
    m_widget->setObjectName(QStringLiteral("WindowsMediaPlayer1"));
    m_video = new SinkVideoWidget(m_widget);
    m_video->setFocusPolicy(Qt::NoFocus);
    connect(m_video, &SinkVideoWidget::frameSizeChanged, this, &Player::videoSizeChanged);

    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_video->videoSink());
    m_playback = new QtPlayback(*m_player, *m_audio, this);

    m_bar = new TransportBar(*m_playback, m_widget);
    auto* column = new QVBoxLayout(m_widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_video, 1);
    column->addWidget(m_bar);

    m_video->installEventFilter(this);

    // What the window does about the player's news may change its state or start a request: never
    // under a handler waiting for the server.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& detail) {
        runAfterEngineWait(this, [this, error, detail] { errorOccurred(error, detail); });
    });
}

QtPlayer::~QtPlayer()
{
    disconnect(m_frameWatch);
    m_player->stop();
    m_player->setVideoSink(nullptr);
    delete m_widget.data();
}

QWidget* QtPlayer::widget()
{
    return m_widget;
}

QWidget* QtPlayer::picture()
{
    return m_widget.isNull() ? nullptr : m_video;
}

void QtPlayer::play(const PlayRequest& request)
{
    m_playback->forgetPendingSeek();
    m_player->setSource(QUrl(request.address));
    if (request.address.isEmpty())
        return;
    watchForFirstFrame();
    qCInfo(lcEngine).noquote() << "Media Player (Qt Multimedia) starts" << request.address << "at" << request.startMs
                               << "ms";
    m_player->play();
    // Applied once the media can seek.
    if (request.startMs > 0)
        m_playback->seekTo(request.startMs);
}

void QtPlayer::close()
{
    m_playback->forgetPendingSeek();
    m_player->stop();
    m_player->setSource(QUrl());
}

Playback& QtPlayer::playback()
{
    return *m_playback;
}

void QtPlayer::watchForFirstFrame()
{
    disconnect(m_frameWatch);
    m_frameWatch =
        connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!frame.isValid())
                return;
            disconnect(m_frameWatch);
            emit firstFrame();
        });
}

PlaybackFault QtPlayer::faultOf(QMediaPlayer::Error error, const QString& detail)
{
    PlaybackFault otherwise = PlaybackFault::Unknown;
    if (error == QMediaPlayer::NetworkError)
        otherwise = PlaybackFault::Unreachable;
    else if (error == QMediaPlayer::FormatError)
        otherwise = PlaybackFault::Format;
    else if (error == QMediaPlayer::AccessDeniedError)
        otherwise = PlaybackFault::Refused;
    return faultNamedIn(detail, otherwise);
}

QString QtPlayer::describe(QMediaPlayer::Error error, const QString& detail)
{
    return playbackFailureText(faultOf(error, detail), detail);
}

void QtPlayer::errorOccurred(QMediaPlayer::Error error, const QString& detail)
{
    if (error == QMediaPlayer::NoError)
        return;
    qCWarning(lcEngine).noquote() << "Media Player error" << error << ":" << detail;
    // One failure arrives as a burst of errors; it is reported once, with the whole burst. The
    // first error of a burst names the cause; the ones after it are the pipeline giving up.
    m_burst.append(describe(error, detail));
    if (m_burst.size() > 1)
        return;
    noteFailure(faultOf(error, detail), detail);
    // A zero-time single shot is a queued call, which a wait begun before its turn would let through.
    QTimer::singleShot(0, this, [this] {
        runAfterEngineWait(this, [this] {
            const QStringList burst = std::exchange(m_burst, {});
            if (!burst.isEmpty())
                emit failed(burst);
        });
    });
}

bool QtPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton || mouse->button() == Qt::MiddleButton)
            emit menuRequested(mouse->globalPosition().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        emit m_playback->pictureDoubleClicked();
    }
    return Player::eventFilter(watched, event);
}

} // namespace qk::ui
