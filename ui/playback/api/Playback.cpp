/*
 * The controls' own state is held here (volume, mute, speed, part label and next-part flag). Each
 * change is passed on through applyVolume or applySpeed and then signalled.
 */
#include "ui/playback/api/Playback.h"

#include <cmath>

namespace qk::ui {

Playback::~Playback() = default;

void Playback::stop()
{
    setPaused(true);
    emit stopped();
}

void Playback::seekBy(qint64 ms)
{
    // The target is kept at 0 or more, and at no more than the duration when that is known: from
    // 5000, seekBy(-8000) goes to 0.
    qint64 target = qMax<qint64>(0, positionMs() + ms);
    if (durationMs() > 0)
        target = qMin(target, durationMs());
    seekTo(target);
}

void Playback::setVolume(int percent)
{
    m_volume = qBound(0, percent, 100);
    // Setting a volume also unmutes.
    m_muted = false;
    applyVolume(m_volume);
    emit audioChanged(m_volume, m_muted);
}

void Playback::setMuted(bool muted)
{
    m_muted = muted;
    // Muting sends 0 to the player but keeps m_volume, so unmuting restores it.
    applyVolume(muted ? 0 : m_volume);
    emit audioChanged(m_volume, m_muted);
}

void Playback::setSpeed(double speed)
{
    // The speed snaps to the nearest entry of speeds. On a tie the earlier entry wins, because
    // only a strictly smaller distance replaces it.
    double nearest = speeds.front();
    for (const double s : speeds)
        if (std::abs(s - speed) < std::abs(nearest - speed))
            nearest = s;
    m_speed = nearest;
    applySpeed(m_speed);
    emit speedChanged(m_speed);
}

void Playback::stepSpeed(int steps)
{
    // A current speed that is not in the list counts as index 0, and steps past either end stop at
    // the first or last entry.
    int index = 0;
    for (int i = 0; i < static_cast<int>(speeds.size()); ++i)
        if (speeds[static_cast<std::size_t>(i)] == m_speed)
            index = i;
    index = qBound(0, index + steps, static_cast<int>(speeds.size()) - 1);
    setSpeed(speeds[static_cast<std::size_t>(index)]);
}

void Playback::setHasNextPart(bool has)
{
    // Setting the same value again emits nothing.
    if (has == m_hasNextPart)
        return;
    m_hasNextPart = has;
    emit nextPartAvailable(has);
}

void Playback::setPartLabel(const QString& label)
{
    if (label == m_partLabel)
        return;
    m_partLabel = label;
    emit partLabelChanged(label);
}

} // namespace qk::ui
