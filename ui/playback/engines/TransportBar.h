#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace qk::ui {

// A player's own control bar: play/pause, stop, a seek bar with elapsed and total time, volume.
// It only reports what the student does; the player tells it what to show.
class TransportBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int initialVolume = 50;

    explicit TransportBar(QWidget* parent = nullptr);
    TransportBar(const TransportBar&) = delete;
    TransportBar& operator=(const TransportBar&) = delete;

    void setPlaying(bool playing);
    void setDuration(qint64 ms);
    void setPosition(qint64 ms);

signals:
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void seekRequested(qint64 ms);
    void volumeChanged(int percent);

private:
    void playPauseClicked();
    void updateTime();

    QToolButton* m_playPause = nullptr;
    QToolButton* m_stop = nullptr;
    QSlider* m_seek = nullptr;
    QLabel* m_time = nullptr;
    QSlider* m_volume = nullptr;
    bool m_playing = false;
    qint64 m_duration = 0;
    qint64 m_position = 0;
};

// "m:ss", or "h:mm:ss" from one hour on.
QString formatPlayTime(qint64 ms);

} // namespace qk::ui
