#include "ui/playback/WatchProgress.h"

namespace qk::ui {

void WatchProgress::notePosition(qint64 ms)
{
    if (ms > 0)
        m_lastSeenMs = ms;
    if (m_previousMs < 0 || ms < m_previousMs || ms - m_previousMs > jumpMs)
        m_runFromMs = ms;
    m_previousMs = ms;
    if (ms - m_runFromMs >= settleMs)
        m_watchedMs = qMax(m_watchedMs, ms);
}

} // namespace qk::ui
