#pragma once

#include "platform/Error.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/api/ErrorText.h"
#include "ui/playback/api/Playback.h"
#include "ui/playback/api/Player.h"

#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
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

// A player that records what its window asks of it: the typed requests, and one list of calls in
// which a request reads "URL=<address>" and, past the start, "position=<seconds>".
class FakePlayer final : public ui::Player {
    Q_OBJECT
public:
    enum class Kind { MediaPlayer, Flash };
    FakePlayer(Kind kind, QWidget* parent)
        : m_kind(kind)
        , m_widget(new QWidget(parent))
        , m_picture(new QWidget(m_widget))
    {
        m_picture->setObjectName(QStringLiteral("fakePicture"));
        auto* fill = new QVBoxLayout(m_widget);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(m_picture);
        if (kind == Kind::Flash)
            m_widget->hide(); // as the second player's picture before its first request
    }
    ~FakePlayer() override { delete m_widget.data(); }

    QWidget* widget() override { return m_widget; }
    QWidget* picture() override { return m_widget.isNull() ? nullptr : m_picture; }
    ui::Playback& playback() override { return fakePlayback; }
    void play(const ui::PlayRequest& request) override
    {
        requests.append(request);
        if (m_kind == Kind::Flash)
            m_widget->show();
        calls << QStringLiteral("URL=") + request.address;
        if (request.startMs > 0)
            calls << QStringLiteral("position=%1").arg(static_cast<double>(request.startMs) / 1000.0);
        if (!errorsOnPlay.isEmpty())
            raiseErrors(errorsOnPlay, faultOnPlay);
    }
    void close() override { calls << QStringLiteral("close"); }

    // The address of the last request; empty before the first.
    QString URL() const { return requests.isEmpty() ? QString() : requests.last().address; }
    void raiseErrors(const QStringList& descriptions, ui::PlaybackFault fault = ui::PlaybackFault::Unknown)
    {
        noteFailure(fault, {});
        emit failed(descriptions);
    }
    // A failure whose cause the engine named, with its own words.
    void raiseFault(ui::PlaybackFault fault, const QString& detail)
    {
        noteFailure(fault, detail);
        emit failed({ui::playbackFailureText(fault, detail)});
    }
    void explainFailure(const QString& text) override { explained = text; }

    QStringList calls;
    QList<ui::PlayRequest> requests;
    FakePlayback fakePlayback;
    QStringList errorsOnPlay; // a failure announced while the request is being made
    ui::PlaybackFault faultOnPlay = ui::PlaybackFault::Unknown;
    QString explained; // what the window last had the player show about its failure

private:
    Kind m_kind;
    QPointer<QWidget> m_widget;
    QWidget* m_picture;
};
using FakeMediaPlayer = FakePlayer;
using FakeFlash = FakePlayer;

class FakePlayerFactory final : public ui::PlayerFactory {
public:
    void probeMediaPlayer() override
    {
        if (mediaPlayerMissing)
            throw Error(QStringLiteral("no media backend"));
    }
    std::unique_ptr<ui::Player> createMediaPlayer(QWidget* parent) override
    {
        if (!playerFailure.isEmpty())
            throw Error(playerFailure);
        if (whileStarting)
            whileStarting(parent);
        auto player = std::make_unique<FakePlayer>(FakePlayer::Kind::MediaPlayer, parent);
        player->errorsOnPlay = mediaErrorsOnURL;
        player->faultOnPlay = mediaFaultOnURL;
        lastMediaPlayer = player.get();
        ++mediaPlayersCreated;
        return player;
    }
    void probeFlash() override
    {
        if (flashMissing)
            throw Error(QStringLiteral("cannot load libmpv.so.2"));
    }
    std::unique_ptr<ui::Player> createFlash(QWidget* parent) override
    {
        probeFlash();
        if (!playerFailure.isEmpty())
            throw Error(playerFailure);
        auto flash = std::make_unique<FakePlayer>(FakePlayer::Kind::Flash, parent);
        lastFlash = flash.get();
        ++flashesCreated;
        return flash;
    }

    bool mediaPlayerMissing = false;
    QString playerFailure; // the probes pass, but making the window's player fails
    QStringList mediaErrorsOnURL;
    ui::PlaybackFault mediaFaultOnURL = ui::PlaybackFault::Unknown;
    bool flashMissing = false;
    QPointer<FakePlayer> lastMediaPlayer;
    QPointer<FakePlayer> lastFlash;
    int mediaPlayersCreated = 0;
    int flashesCreated = 0;
    // Runs as the Media Player is made, with the window it is made for: the student acting meanwhile.
    std::function<void(QWidget* window)> whileStarting;
};

} // namespace qk::test
