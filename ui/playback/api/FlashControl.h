#pragma once

#include "ui/playback/api/PlayerApi.h"

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace qk::ui {

class Playback;

// The embedded player of the second player's window, named for the operations that window uses:
// a player movie (Movie) configured through FlashVars (src, clipStartTime, autoPlay, ...).
class QK_PLAYER_API FlashControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FlashControl() override = default;

    virtual QWidget* widget() = 0;
    // The student's controls, shared by both players' windows.
    virtual Playback& playback() = 0;
    virtual void setEmbedMovie(bool on) = 0;
    virtual void setLoop(bool on) = 0;
    virtual void setMenu(bool on) = 0;
    virtual void setMovie(const QString& url) = 0;
    virtual void setFlashVars(const QString& vars) = 0;
    virtual void StopPlay() = 0;
    virtual void Stop() = 0;
    virtual void Play() = 0;
    virtual void setPlacement(const QRect& rect) = 0;
    virtual void setVisible(bool on) = 0;

signals:
    // The player shows a failure in its own area; this says so (for measurements and tests).
    void PlaybackFailed(const QString& description);
    void FirstFrame();
    // Playback position in seconds, as the player reports it.
    void PositionChanged(double seconds);
};

} // namespace qk::ui
