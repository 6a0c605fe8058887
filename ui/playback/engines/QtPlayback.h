#pragma once

#include "ui/playback/api/Playback.h"

#include <QMediaPlayer>
#include <optional>

class QAudioOutput;

namespace qk::ui {

// The student's controls over a QMediaPlayer.
class QtPlayback final : public Playback {
    Q_OBJECT
public:
    QtPlayback(QMediaPlayer& player, QAudioOutput& audio, QObject* parent = nullptr);

    bool isPaused() const override;
    void setPaused(bool paused) override;
    qint64 positionMs() const override;
    qint64 durationMs() const override;
    // A seek made before the media can seek is applied once it can.
    void seekTo(qint64 ms) override;
    void forgetPendingSeek() { m_pendingMs.reset(); }

protected:
    void applyVolume(int percent) override;
    void applySpeed(double speed) override;

private:
    void statusChanged(QMediaPlayer::MediaStatus status);

    QMediaPlayer& m_player;
    QAudioOutput& m_audio;
    std::optional<qint64> m_pendingMs;
};

} // namespace qk::ui
