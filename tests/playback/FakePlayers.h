#pragma once

#include "platform/Error.h"
#include "platform/ui/WindowEffects.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/api/FlashControl.h"
#include "ui/playback/api/MediaPlayerControl.h"
#include "ui/playback/api/Playback.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace qk::test {

// A scripted playback: it holds a position, a duration and a pause state, and records what the
// engine is asked, in one list of calls.
class FakePlayback final : public ui::Playback {
    Q_OBJECT
public:
    using Playback::Playback;

    bool isPaused() const override { return paused; }
    void setPaused(bool p) override
    {
        paused = p, calls << (p ? QStringLiteral("pause") : QStringLiteral("play"));
        emit pausedChanged(p);
    }
    qint64 positionMs() const override { return position; }
    qint64 durationMs() const override { return duration; }
    void seekTo(qint64 ms) override
    {
        position = ms, calls << QStringLiteral("seek=%1").arg(ms);
        emit positionChanged(ms);
    }

    bool paused = false;
    qint64 position = 0;
    qint64 duration = 0;
    QStringList calls;

protected:
    void applyVolume(int percent) override { calls << QStringLiteral("volume=%1").arg(percent); }
    void applySpeed(double speed) override { calls << QStringLiteral("speed=%1").arg(speed); }
};

// A media player that records what the window asks of it, in one list of calls.
class FakeMediaPlayer final : public ui::MediaPlayerControl, private ui::MediaPlayerControls {
    Q_OBJECT
public:
    explicit FakeMediaPlayer(QWidget* parent)
        : m_widget(new QWidget(parent))
    {
    }
    ~FakeMediaPlayer() override { delete m_widget.data(); }

    QWidget* widget() override { return m_widget; }
    ui::Playback& playback() override { return fakePlayback; }
    void setURL(const QString& url) override
    {
        m_url = url, calls << QStringLiteral("URL=") + url;
        if (!errorsOnURL.isEmpty())
            raiseErrors(errorsOnURL);
    }
    QString URL() const override { return m_url; }
    void close() override { calls << QStringLiteral("close"); }
    ui::MediaPlayerControls& controls() override { return *this; }
    bool fullScreen() const override { return m_fullScreen; }
    void setFullScreen(bool on) override { m_fullScreen = on, calls << QStringLiteral("fullScreen=%1").arg(on); }
    void setEnabled(bool on) override { calls << QStringLiteral("enabled=%1").arg(on); }
    ui::MediaErrorQueue& error() override { return m_errors; }

    void raiseErrors(const QStringList& descriptions)
    {
        for (const QString& d : descriptions)
            m_errors.add(d);
        emit Error();
    }

    QStringList calls;
    FakePlayback fakePlayback;
    QStringList errorsOnURL; // a failure announced while the address is being set

private:
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void setCurrentPosition(double s) override { calls << QStringLiteral("position=%1").arg(s); }
    double currentPosition() const override { return 0; }

    QPointer<QWidget> m_widget;
    QString m_url;
    bool m_fullScreen = false;
    ui::MediaErrorQueue m_errors;
};

class FakeFlash final : public ui::FlashControl {
    Q_OBJECT
public:
    explicit FakeFlash(QWidget* parent)
        : m_widget(new QWidget(parent))
    {
        m_widget->hide();
    }
    ~FakeFlash() override { delete m_widget.data(); }

    QWidget* widget() override { return m_widget; }
    ui::Playback& playback() override { return fakePlayback; }
    void setEmbedMovie(bool on) override { calls << QStringLiteral("EmbedMovie=%1").arg(on); }
    void setLoop(bool on) override { calls << QStringLiteral("Loop=%1").arg(on); }
    void setMenu(bool on) override { calls << QStringLiteral("Menu=%1").arg(on); }
    void setMovie(const QString& url) override { calls << QStringLiteral("Movie=") + url; }
    void setFlashVars(const QString& vars) override { calls << QStringLiteral("FlashVars=") + vars; }
    void StopPlay() override { calls << QStringLiteral("StopPlay"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    void Play() override { calls << QStringLiteral("Play"); }
    void setPlacement(const QRect& rect) override { m_widget->setGeometry(rect); }
    void setVisible(bool on) override { calls << QStringLiteral("Visible=%1").arg(on); }

    QStringList calls;
    FakePlayback fakePlayback;

private:
    QPointer<QWidget> m_widget;
};

class FakePlayerFactory final : public ui::PlayerFactory {
public:
    void probeMediaPlayer() override
    {
        if (mediaPlayerMissing)
            throw Error(QStringLiteral("no media backend"));
    }
    std::unique_ptr<ui::MediaPlayerControl> createMediaPlayer(QWidget* parent) override
    {
        if (!playerFailure.isEmpty())
            throw Error(playerFailure);
        auto player = std::make_unique<FakeMediaPlayer>(parent);
        player->errorsOnURL = mediaErrorsOnURL;
        lastMediaPlayer = player.get();
        ++mediaPlayersCreated;
        return player;
    }
    void probeFlash() override
    {
        if (flashMissing)
            throw Error(QStringLiteral("cannot load libmpv.so.2"));
    }
    std::unique_ptr<ui::FlashControl> createFlash(QWidget* parent) override
    {
        probeFlash();
        if (!playerFailure.isEmpty())
            throw Error(playerFailure);
        auto flash = std::make_unique<FakeFlash>(parent);
        lastFlash = flash.get();
        ++flashesCreated;
        return flash;
    }

    bool mediaPlayerMissing = false;
    QString playerFailure; // the probes pass, but making the window's player fails
    QStringList mediaErrorsOnURL;
    bool flashMissing = false;
    QPointer<FakeMediaPlayer> lastMediaPlayer;
    QPointer<FakeFlash> lastFlash;
    int mediaPlayersCreated = 0;
    int flashesCreated = 0;
};

class FakeWindowEffects final : public platform::WindowEffects {
public:
    bool translucencySupported() const override { return translucent; }
    void setTopmost(QWidget& window, bool topmost) const override
    {
        window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        topmostCalls.append(topmost);
    }

    bool translucent = true;
    mutable QList<bool> topmostCalls;
};

} // namespace qk::test
