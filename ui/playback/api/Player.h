#pragma once

#include "ui/playback/api/ErrorText.h"
#include "ui/playback/api/PlayerApi.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace qk::ui {

class Playback;

// What a player window asks its player to play: the signed address exactly as the media server
// signed it, and where the picture starts.
struct PlayRequest {
    QString address;
    qint64 startMs = 0;
};

// One embedded player, whatever engine draws it: a picture with the shared transport bar under it,
// made a child of the window that asked for it and owned by that window.
class QK_PLAYER_API Player : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    virtual QWidget* widget() = 0;
    // The picture alone, inside widget(): what the watermark is drawn over.
    virtual QWidget* picture() = 0;
    // The student's controls, shared by both players' windows.
    virtual Playback& playback() = 0;
    // Opens the address and plays it from the start asked for. A request made before the engine
    // can draw or seek is carried out once it can.
    virtual void play(const PlayRequest& request) = 0;
    // Stops and lets go of the media; nothing is requested from the server after it.
    virtual void close() = 0;

    // What the last failure was, and the engine's own words about it (addresses not yet cut).
    PlaybackFault failureFault() const { return m_fault; }
    QString failureDetail() const { return m_detail; }
    // Shows, where the player shows its failures itself, what the program found out about the last one.
    virtual void explainFailure(const QString& text) { Q_UNUSED(text); }

signals:
    // The player gave up on the media. One failure, in the words the student reads (no address
    // query in them); an engine that reports a burst of errors for one failure gives them all.
    void failed(const QStringList& descriptions);
    // The first picture of the current media is on screen (for measurements and tests).
    void firstFrame();
    // A right or middle press on the picture, at this point of the screen.
    void menuRequested(const QPoint& globalPos);
    // The video's own size, which the picture shows fitted with its proportions between black
    // bands; the watermark keeps to the video itself.
    void videoSizeChanged(const QSize& size);

protected:
    // Said before `failed` is emitted.
    void noteFailure(PlaybackFault fault, const QString& detail)
    {
        m_fault = fault;
        m_detail = detail;
    }

private:
    PlaybackFault m_fault = PlaybackFault::Unknown;
    QString m_detail;
};

} // namespace qk::ui
