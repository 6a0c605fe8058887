/*
 * notePosition keeps the previous position, where the current steady run began and whether the
 * last step was a jump; endReachedMs reads these to judge how far the picture got.
 */
#include "ui/playback/WatchProgress.h"

namespace qk::ui {

void WatchProgress::notePosition(qint64 ms)
{
    if (ms > 0)
        m_lastSeenMs = ms;
    const qint64 before = m_previousMs < 0 ? m_startMs : m_previousMs;
    m_lastJumped = ms - before > jumpMs;
    if (m_lastJumped)
        m_beforeJumpMs = before;
    // A run restarts on the first report, a step back, or a step forward of more than jumpMs.
    // After a run starts at 30000, watchedMs grows only from 45000 on.
    if (m_previousMs < 0 || ms < m_previousMs || ms - m_previousMs > jumpMs)
        m_runFromMs = ms;
    m_previousMs = ms;
    if (ms - m_runFromMs >= settleMs)
        m_watchedMs = qMax(m_watchedMs, ms);
}

qint64 WatchProgress::endReachedMs(qint64 engineMs) const
{
    if (m_previousMs < 0)
        return qMax(engineMs, m_startMs);
    qint64 reached = m_lastJumped ? m_beforeJumpMs : m_previousMs;
    // An engine end up to jumpMs ahead is believed: last position 58000 and engine 60000 give
    // 60000, but engine 70000 keeps 58000.
    if (engineMs >= reached && engineMs - reached <= jumpMs)
        reached = engineMs;
    return reached;
}

} // namespace qk::ui
