#include "ui/playback/engines/QtPlayback.h"

#include "ui/playback/api/EngineWait.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaTimeRange>

namespace qk::ui {

namespace {
// The program's log takes the players' records under this name (the module knows nothing of the log).
Q_LOGGING_CATEGORY(lcPlaybackEngine, "qk.player", QtInfoMsg)
} // namespace

QtPlayback::QtPlayback(QMediaPlayer& player, QAudioOutput& audio, QObject* parent)
    : Playback(parent)
    , m_player(player)
    , m_audio(audio)
{
    applyVolume(volume());
    // Until a seek waiting for the media applies, the player's position is not where the part is.
    connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (!m_pendingMs)
            emit positionChanged(ms);
    });
    connect(&m_player, &QMediaPlayer::durationChanged, this, &Playback::durationChanged);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        // A speed chosen while paused applies once the picture plays, however it is resumed.
        if (state == QMediaPlayer::PlayingState && !qFuzzyCompare(m_player.playbackRate(), speed()))
            m_player.setPlaybackRate(speed());
        emit pausedChanged(state != QMediaPlayer::PlayingState);
    });
    // The end of a part starts the next one: never under a handler waiting for the server.
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        runAfterEngineWait(this, [this, status] { statusChanged(status); });
    });
    connect(&m_player, &QMediaPlayer::bufferProgressChanged, this, [this] {
        const QMediaTimeRange ranges = m_player.bufferedTimeRange();
        if (!ranges.isEmpty())
            emit bufferedChanged(ranges.latestTime());
    });
    // The backend drops a seek made before it knows the media can seek.
    connect(&m_player, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        if (seekable && m_pendingMs) {
            m_player.setPosition(*m_pendingMs);
            m_pendingMs.reset();
        }
    });
}

bool QtPlayback::isPaused() const
{
    return m_player.playbackState() != QMediaPlayer::PlayingState;
}

void QtPlayback::setPaused(bool paused)
{
    if (paused)
        m_player.pause();
    else
        m_player.play();
}

qint64 QtPlayback::positionMs() const
{
    return m_pendingMs.value_or(m_player.position());
}

qint64 QtPlayback::durationMs() const
{
    return m_player.duration();
}

void QtPlayback::seekTo(qint64 ms)
{
    if (m_player.isSeekable())
        m_player.setPosition(ms);
    else
        m_pendingMs = ms;
}

void QtPlayback::applyVolume(int percent)
{
    m_audio.setVolume(static_cast<float>(percent) / 100.0F);
}

void QtPlayback::applySpeed(double speed)
{
    // The backend applies a rate by seeking, which moves a paused picture on: the student paused it.
    if (m_player.playbackState() == QMediaPlayer::PausedState)
        return;
    m_player.setPlaybackRate(speed);
}

void QtPlayback::statusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadingMedia:
        emit waitingChanged(true);
        break;
    case QMediaPlayer::StalledMedia:
        qCInfo(lcPlaybackEngine) << "Media Player stalls, waiting for data";
        emit waitingChanged(true);
        break;
    case QMediaPlayer::EndOfMedia:
        emit waitingChanged(false);
        emit ended();
        break;
    default:
        emit waitingChanged(false);
        break;
    }
}

} // namespace qk::ui
