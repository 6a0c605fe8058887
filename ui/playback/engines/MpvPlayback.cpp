/*
 * Carries the student's controls to an mpv handle as property strings and commands, and keeps the
 * paused state, position and duration that mpv reports back through the note* calls, emitting the
 * matching signal for each. Reads never ask mpv; they return the last noted values.
 */
#include "ui/playback/engines/MpvPlayback.h"

#include "ui/playback/engines/MpvLibrary.h"

#include <QByteArray>

namespace qk::ui {

MpvPlayback::MpvPlayback(std::shared_ptr<const MpvLibrary> mpv, mpv_handle* handle, QObject* parent)
    : Playback(parent)
    , m_mpv(std::move(mpv))
    , m_handle(handle)
{
    // mpv stretches the audio in time at other speeds, so the teacher's voice keeps its pitch.
    m_mpv->setPropertyString(m_handle, "audio-pitch-correction", "yes");
    // Hands the base class's starting volume to mpv, so the engine and the bar agree from the
    // start.
    applyVolume(volume());
}

void MpvPlayback::setPaused(bool paused)
{
    m_mpv->setPropertyString(m_handle, "pause", paused ? "yes" : "no");
}

void MpvPlayback::seekTo(qint64 ms)
{
    // mpv seeks in seconds: 90500 ms becomes "90.5".
    const QByteArray seconds = QByteArray::number(static_cast<double>(ms) / 1000.0);
    const char* argv[] = {"seek", seconds.constData(), "absolute", nullptr};
    m_mpv->command(m_handle, argv);
}

void MpvPlayback::notePaused(bool paused)
{
    m_paused = paused;
    emit pausedChanged(paused);
}

void MpvPlayback::notePosition(double seconds)
{
    m_positionMs = static_cast<qint64>(seconds * 1000.0);
    emit positionChanged(m_positionMs);
}

void MpvPlayback::noteDuration(double seconds)
{
    m_durationMs = static_cast<qint64>(seconds * 1000.0);
    emit durationChanged(m_durationMs);
}

void MpvPlayback::applyVolume(int percent)
{
    m_mpv->setPropertyString(m_handle, "volume", QByteArray::number(percent).constData());
}

void MpvPlayback::applySpeed(double speed)
{
    m_mpv->setPropertyString(m_handle, "speed", QByteArray::number(speed).constData());
}

} // namespace qk::ui
