#pragma once

#include "ui/playback/api/Playback.h"

#include <memory>

struct mpv_handle;

namespace qk::ui {

struct MpvLibrary;

// The student's controls over an mpv player. The player's property changes come in through the
// note* calls of the control that drains mpv's events.
class MpvPlayback final : public Playback {
    Q_OBJECT
public:
    MpvPlayback(std::shared_ptr<const MpvLibrary> mpv, mpv_handle* handle, QObject* parent = nullptr);

    bool isPaused() const override { return m_paused; }
    void setPaused(bool paused) override;
    qint64 positionMs() const override { return m_positionMs; }
    qint64 durationMs() const override { return m_durationMs; }
    void seekTo(qint64 ms) override;

    void notePaused(bool paused);
    void notePosition(double seconds);
    void noteDuration(double seconds);

protected:
    void applyVolume(int percent) override;
    void applySpeed(double speed) override;

private:
    std::shared_ptr<const MpvLibrary> m_mpv;
    mpv_handle* m_handle = nullptr;
    bool m_paused = true;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
};

} // namespace qk::ui
