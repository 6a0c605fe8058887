#pragma once

#include <QWidget>

class QActionGroup;
class QLabel;
class QSlider;
class QToolButton;

namespace qk::ui {

class Playback;
class SeekSlider;

// A player's own control bar over either engine: play/pause, stop, a seek bar with elapsed and
// total time, the next part, speed, mute and volume. What the student does goes to the playback;
// what the playback reports is shown. None of its controls takes the keyboard.
class TransportBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int initialVolume = 50;

    TransportBar(Playback& playback, QWidget* parent = nullptr);
    TransportBar(const TransportBar&) = delete;
    TransportBar& operator=(const TransportBar&) = delete;

private:
    void setPlaying(bool playing);
    void setDuration(qint64 ms);
    void setPosition(qint64 ms);
    void showAudio(int volume, bool muted);
    void showSpeed(double speed);
    void showPart(const QString& label);
    void updateTime();

    Playback& m_playback;
    QToolButton* m_playPause = nullptr;
    QToolButton* m_stop = nullptr;
    SeekSlider* m_seek = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_part = nullptr;
    QActionGroup* m_speeds = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_speed = nullptr;
    QToolButton* m_mute = nullptr;
    QSlider* m_volume = nullptr;
    qint64 m_duration = 0;
    qint64 m_position = 0;
};

// "m:ss", or "h:mm:ss" from one hour on.
QString formatPlayTime(qint64 ms);

} // namespace qk::ui
