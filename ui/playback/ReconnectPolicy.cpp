#include "ui/playback/ReconnectPolicy.h"

namespace qk::ui {

bool ReconnectPolicy::endedEarly(qint64 reachedMs, qint64 durationMs)
{
    return durationMs > 0 && reachedMs < durationMs - earlyEndMs;
}

void ReconnectPolicy::notePosition(qint64 ms, qint64 startedAtMs)
{
    if (m_tries > 0 && ms >= startedAtMs + forgottenAfterMs)
        m_tries = 0;
}

bool ReconnectPolicy::mayReconnect(qint64 lastSeenMs, qint64 durationMs) const
{
    return lastSeenMs > 0 && durationMs > 0 && m_tries < maxReconnects;
}

} // namespace qk::ui
