#pragma once

#include "ui/playback/api/Player.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QStringList>

class QAudioOutput;

namespace qk::ui {

class QtPlayback;
class SinkVideoWidget;
class TransportBar;

// The Media Player over Qt Multimedia: a QMediaPlayer whose frames an ordinary widget draws, fitted
// with their proportions, with its own transport bar underneath, volume starting at 50. The picture
// widget is made a child of `parent`; the player itself is owned by whoever created it.
class QtPlayer final : public Player {
    Q_OBJECT
public:
    explicit QtPlayer(QWidget* parent = nullptr);
    ~QtPlayer() override;
    QtPlayer(const QtPlayer&) = delete;
    QtPlayer& operator=(const QtPlayer&) = delete;

    QWidget* widget() override;
    QWidget* picture() override;
    Playback& playback() override;
    void play(const PlayRequest& request) override;
    void close() override;

    // What the student reads about a player error: what happened, in Traditional Chinese, with the
    // backend's own words as a detail line.
    static QString describe(QMediaPlayer::Error error, const QString& detail);
    static PlaybackFault faultOf(QMediaPlayer::Error error, const QString& detail);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void errorOccurred(QMediaPlayer::Error error, const QString& detail);
    void watchForFirstFrame();

    QPointer<QWidget> m_widget;
    SinkVideoWidget* m_video = nullptr;
    TransportBar* m_bar = nullptr;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QStringList m_burst; // the errors of the failure being reported
    QtPlayback* m_playback = nullptr;
    QMetaObject::Connection m_frameWatch;
};

} // namespace qk::ui
