#pragma once

#include "ui/playback/api/MediaPlayerControl.h"

#include <QMediaPlayer>
#include <QPointer>
#include <memory>
#include <optional>

class QAudioOutput;

namespace qk::ui {

class QtPlayback;
class SinkVideoWidget;
class TransportBar;

// The media player over Qt Multimedia: a QMediaPlayer whose frames an ordinary widget draws, fitted with their
// proportions, with its own transport bar underneath, volume starting at 50. The picture widget is made a child of
// `parent`; the control itself is owned by whoever created it.
class QtMediaPlayerControl final : public MediaPlayerControl, private MediaPlayerControls {
    Q_OBJECT
public:
    explicit QtMediaPlayerControl(QWidget* parent = nullptr);
    ~QtMediaPlayerControl() override;
    QtMediaPlayerControl(const QtMediaPlayerControl&) = delete;
    QtMediaPlayerControl& operator=(const QtMediaPlayerControl&) = delete;

    QWidget* widget() override;
    void setURL(const QString& url) override;
    QString URL() const override { return m_url; }
    void close() override;
    MediaPlayerControls& controls() override { return *this; }
    bool fullScreen() const override;
    void setFullScreen(bool on) override;
    void setEnabled(bool on) override;
    MediaErrorQueue& error() override { return m_errors; }
    Playback& playback() override;

    // What the student reads about a player error: what happened, in Traditional Chinese, with the
    // backend's own words as a detail line.
    static QString describe(QMediaPlayer::Error error, const QString& detail);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void play() override;
    void pause() override;
    void stop() override;
    void setCurrentPosition(double seconds) override;
    double currentPosition() const override;

    void errorOccurred(QMediaPlayer::Error error, const QString& detail);
    void watchForFirstFrame();

    QPointer<QWidget> m_widget;
    SinkVideoWidget* m_video = nullptr;
    TransportBar* m_bar = nullptr;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QString m_url;
    MediaErrorQueue m_errors;
    bool m_errorAnnounced = false;
    bool m_fullScreen = false;
    QtPlayback* m_playback = nullptr;
    QMetaObject::Connection m_frameWatch;
};

} // namespace qk::ui
