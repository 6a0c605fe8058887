#pragma once

#include "app/ResumeStore.h"
#include "ui/playback/FullScreenChrome.h"
#include "ui/playback/NextPartCountdown.h"
#include "ui/playback/ReconnectPolicy.h"
#include "ui/playback/WatchProgress.h"
#include "ui/playback/api/ErrorText.h"

#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace qk::ui {

class ConnectionNote;
class Forms;
class Playback;
class ReconnectSchedule;
class PictureWatermark;
class Player;
class WaitNote;

// What the student chose for sound and speed; kept for the rest of the run, so every part and both
// players start with it. The run starts at volume 50, sound on, normal speed.
struct PlaybackChoices {
    int volume = 50;
    bool muted = false;
    double speed = 1.0;
};

// What the two player windows have in common: a title-less white window, the graphical close
// button at the top edge, and the watermark in the picture, which the watermark timer moves to a
// fresh place every 3 s. A window is closed once, through unload(), and
// then deletes itself; its kind's slot in Forms forgets it through `unloaded`.
class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    ~PlayerWindow() override;
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    bool isUnloaded() const { return m_unloaded; }

    // Closes the window: its unload step runs once, then the object deletes itself.
    void unload();

    static constexpr int watermarkMoveMs = 3000;
    void Timer1_Timer(); // moves the watermark

    // The student's number and name in the picture, shown from the start of a lesson's part until
    // the window closes or the student logs out. Null before the player's picture exists.
    PictureWatermark* watermark() const { return m_watermark; }
    // Captioned from the signed-in student, at a fresh place.
    void showWatermark();
    void hideWatermark();
    virtual void cmdSMSClose_Click() = 0;

    // The student's controls of the video shown; null while there is none.
    virtual Playback* playback() = 0;
    static PlaybackChoices& runChoices();

    // The lesson part shown, whose position is kept every few seconds and at close; a part
    // resumed past its start shows a note on the picture for a while.
    void setPart(const PartKey& part, qint64 startedAtMs);
    // Where the part sits in its lesson, kept with its position.
    void setPartPlace(PartPlace place) { m_place = place; }
    // Where a part starts: where a replay of it was stopped (even in its last minute), else where the
    // student left it, else `firstOffsetMs` for a part never opened.
    static qint64 startPositionFor(const PartKey& part, qint64 firstOffsetMs);
    // Keeps the position now; after a close began, the stopped player's position is not kept.
    void keepPosition();
    QLabel* resumeNote() const { return m_resumeNote; }

    // How the next part of the lesson plays (as a click on its disk would); none at the last part.
    // At the end of this part a countdown runs first; the transport bar's button plays it at once.
    void setNextPart(std::function<void()> playNext);
    QLabel* nextPartNote() const { return m_nextNote; }
    int countdownLeft() const { return m_countdown.left(); }
    // One second of the countdown (its timer's tick).
    void countdownTick();
    void cancelCountdown();

    // How this part plays again (as a click on its disk would): after a dropped connection, or
    // when the student retries a stalled video.
    void setReplay(std::function<void()> replay);
    // After the connection dropped before the part's end (a failure of `fault`): plays it again from
    // the same place after a pause, up to `maxReconnects` times in a row, and after the last try says
    // on the picture that the connection was lost, with a retry. False when that is not for this
    // failure (a fault no try cures, a part that never played, no way to replay it): the window's
    // usual error path follows.
    bool reconnectAfterDrop(PlaybackFault fault = PlaybackFault::Unknown);
    // The note about the connection; null before the first drop.
    ConnectionNote* connectionNote() const { return m_connection; }
    // One look at the pause before the next try (its timer's tick).
    void reconnectTick();
    // The try waited for (1 for the first); 0 when none.
    int reconnectWaitedFor() const;
    // While the picture waits for data: a spinner and "影片載入中…"; after 20 s without data it
    // says so and a click retries. Null before a playback is attached.
    QLabel* waitNote() const;
    // Before the player exists: the window's loading note, on screen when this returns (within about
    // `loadingShownWithinMs` of the window's show), so that the first video of a run, whose players
    // still load, shows at once that it comes.
    void showLoading();
    static constexpr int loadingShownWithinMs = 400;
    // Just after the player was asked to play: the loading note stays up until the picture moves.
    void waitFromStart();
    void stallTimeout(); // says at once that the wait has lasted
    static constexpr int maxReconnects = ReconnectPolicy::maxReconnects;

    // Names the lesson and which of its parts plays ("第 2 / 3 片") in the window's title and on the bar.
    void setPartTitle(const QString& lesson, int number, int count);
    // In full screen, this long without a movement of the mouse hides the pointer and the bar.
    static constexpr int idleMs = 3000;
    void fullScreenIdle(); // the idle timer's end

signals:
    void unloaded();

protected:
    PlayerWindow(Forms& forms, const QString& name, QSize designSize, QWidget* parent);
    // The watermark lives inside the player's picture, under every note the window shows.
    void attachWatermark(Player& player);

    Forms& forms() const { return m_forms; }
    QPushButton* cmdSMSClose() const { return m_cmdSMSClose; }

    // The tail of the close button, once the player has stopped. Nothing is left to do for a window
    // unloaded already.
    void closeAfterStopping();

    // Gives the playback the run's choices, keeps them up to date, and lets a double-click on the
    // picture toggle full screen.
    void attachPlayback(Playback& playback);
    void toggleFullScreen();
    // The player gave up on the part and says so itself: nothing is waited for any more.
    void playbackFailed();
    // Keeps the position one last time, before a close stops the player.
    void keepFinalPosition();

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Both ignore their errors.
    virtual void Form_Resize() = 0;
    virtual void Form_Unload() = 0;

private:
    static constexpr int keepIntervalMs = 5000;
    static constexpr int resumeNoteMs = 8000;
    QLabel* makeNote(const QString& name);
    QLabel& waitLabel();
    void centreWaitNote();
    void partEnded();
    // Whether the part stopped well before its end: a lost connection or a short file.
    bool endedEarly() const;
    void partEndedEarly();
    void playNextPart();
    // Keeps the place and plays the part again from it; `counted` tries pass on to the new window.
    void replayFromHere(int counted, qint64 placeMs);
    qint64 placeAfterDrop() const;
    // Shows which try comes and makes it from `placeMs` once its pause is over.
    void tryAgainAfterPause(qint64 placeMs);
    ConnectionNote& connection();
    void showConnectionLost(qint64 placeMs);
    // Enter or R: the retry the window offers now, if any.
    bool retryByKey();
    // Full screen on or off, however it came: the pointer and the bar hide after a while in it.
    void fullScreenChanged();
    void moveWatermark();
    void showControlsAgain();

    Forms& m_forms;
    QPushButton* m_cmdSMSClose = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_keepTimer = nullptr;
    QLabel* m_resumeNote = nullptr;
    QLabel* m_nextNote = nullptr;
    QTimer* m_countdownTimer = nullptr;
    std::function<void()> m_playNext;
    NextPartCountdown m_countdown;
    std::function<void()> m_replay;
    qint64 m_startedAtMs = 0;
    QLabel* m_waitLabel = nullptr;
    WaitNote* m_wait = nullptr;
    ReconnectPolicy m_reconnects;
    ReconnectSchedule* m_schedule = nullptr;
    ConnectionNote* m_connection = nullptr;
    bool m_continuesReplay = false; // opened by a replay of the part: it played before
    WatchProgress m_progress;
    std::optional<PartKey> m_part;
    PartPlace m_place;
    bool m_closing = false;
    bool m_placeHeld = false; // after an early end, until the part plays on
    PictureWatermark* m_watermark = nullptr;
    FullScreenChrome m_chrome;
    QTimer* m_idleTimer = nullptr;
    bool m_unloaded = false;
};

} // namespace qk::ui
