#pragma once

#include "ui/playback/api/PlayerApi.h"

#include <QObject>
#include <QString>
#include <array>

namespace qk::ui {

// What the student controls in either player, whatever engine plays the video. The transport bar,
// the keys and the stores all work on this, once for both players. Volume, mute and speed are kept
// here and handed to the engine as one effective setting.
class QK_PLAYER_API Playback : public QObject {
    Q_OBJECT
public:
    static constexpr int startVolume = 50;
    static constexpr std::array<double, 5> speeds{0.75, 1.0, 1.25, 1.5, 2.0};

    using QObject::QObject;
    ~Playback() override;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    virtual bool isPaused() const = 0;
    virtual void setPaused(bool paused) = 0;
    virtual qint64 positionMs() const = 0;
    // 0 while unknown.
    virtual qint64 durationMs() const = 0;
    virtual void seekTo(qint64 ms) = 0;

    void togglePause() { setPaused(!isPaused()); }
    // The bar's stop: the picture stops where it is and that place is kept for the next opening (a
    // student may take stop for pause). Only Home or the resume note start over.
    void stop();
    // Relative to the current position, kept inside the part.
    void seekBy(qint64 ms);

    int volume() const { return m_volume; }
    void setVolume(int percent); // clamped to 0..100; a change of volume ends a mute
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    double speed() const { return m_speed; }
    void setSpeed(double speed); // the nearest of `speeds`
    // One step up or down the list of speeds.
    void stepSpeed(int steps);
    // Whether the lesson has a part after this one (the bar offers "下一片" only then).
    bool hasNextPart() const { return m_hasNextPart; }
    void setHasNextPart(bool has);
    // Which part of the lesson plays, as the bar shows it ("第 2 / 3 片"); empty when not told.
    QString partLabel() const { return m_partLabel; }
    void setPartLabel(const QString& label);

signals:
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    // How far from the start the engine holds the video ready to play.
    void bufferedChanged(qint64 ms);
    void pausedChanged(bool paused);
    // The student stopped the part: its place is to be kept now.
    void stopped();
    void audioChanged(int volume, bool muted);
    void speedChanged(double speed);
    // Connecting or buffering: the picture is waiting for data.
    void waitingChanged(bool waiting);
    // The part played to its end.
    void ended();
    void pictureDoubleClicked();
    void nextPartRequested();
    void nextPartAvailable(bool available);
    void partLabelChanged(const QString& label);

protected:
    // The engine's volume: 0 while muted.
    virtual void applyVolume(int percent) = 0;
    // The engine keeps the pitch at any speed.
    virtual void applySpeed(double speed) = 0;

private:
    int m_volume = startVolume;
    bool m_muted = false;
    double m_speed = 1.0;
    bool m_hasNextPart = false;
    QString m_partLabel;
};

} // namespace qk::ui
