#pragma once

#include <QObject>

class QLabel;
class QTimer;

namespace qk::platform {
class Clock;
}

namespace qk::ui {

class Playback;

// The note over a player's picture while it waits for data: a spinner and "影片載入中…" within half
// a second of any wait, whatever started it: the engine saying that it connects or buffers, or a
// picture that should move and does not (a seek or a stall the engine keeps quiet about). After
// `stallMs` without data it says so, and a click on it asks for a retry.
class WaitNote final : public QObject {
    Q_OBJECT
public:
    static constexpr int stallMs = 20000;
    // A playing part whose position has not moved for this long is waiting for data; a look every
    // `checkMs` puts the note up within half a second of the last picture.
    static constexpr int starvedAfterMs = 400;
    static constexpr int checkMs = 100;

    WaitNote(QLabel& label, Playback& playback, const platform::Clock& clock);

    QLabel& label() const { return m_label; }
    bool isWaiting() const { return m_waiting; }
    bool isStalled() const { return m_stalled; }
    // Whether the watch timer runs: only while a picture should move or a wait is on.
    bool isWatching() const;
    // Whether a click on the stall note can retry (the part can be played again).
    void setCanRetry(bool can) { m_canRetry = can; }
    // The engine's own word on whether it waits.
    void setEngineWaiting(bool waiting);
    // One look at the playback (the watch timer's tick).
    void check();
    // The part has just been asked to play and nothing has been seen of it: the note is up from now on
    // until the picture moves.
    void waitFromStart();
    // Says at once that no data came for `stallMs`, when a wait is on.
    void showStalled();
    // Nothing more to wait for: the part failed, ended early, or the window closes.
    void stop();

signals:
    void retryRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void progressed();
    void updateWatch();
    void show(const QString& text);
    void spin();

    QLabel& m_label;
    Playback& m_playback;
    const platform::Clock& m_clock;
    QTimer* m_watch = nullptr;
    QTimer* m_spinTimer = nullptr;
    double m_lastProgressAt = 0;
    qint64 m_lastPositionMs = -1;
    bool m_engineWaiting = false;
    bool m_waiting = false;
    bool m_stalled = false;
    bool m_stopped = false;
    bool m_canRetry = false;
    int m_spin = 0;
};

} // namespace qk::ui
