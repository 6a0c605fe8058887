/*
 * Static rules decide when a dropped part is tried again and how long to wait before each try; one
 * object counts the tries in a row, and notePosition sets that count back to zero once play runs
 * on far enough.
 */
#include "ui/playback/ReconnectPolicy.h"

namespace qk::ui {

bool ReconnectPolicy::endedEarly(qint64 reachedMs, qint64 durationMs)
{
    // An unknown length (0 or less) is never early. For a 60000 ms part, an end at 54999 is early
    // and one at 55000 is not.
    return durationMs > 0 && reachedMs < durationMs - earlyEndMs;
}

int ReconnectPolicy::pauseBeforeTryMs(int number)
{
    // Try numbers outside 1 to 5 are clamped: 0 takes the first pause (1000) and 9 takes the last
    // (15000).
    const int index = qBound(1, number, maxReconnects) - 1;
    return pausesMs[static_cast<std::size_t>(index)];
}

QString ReconnectPolicy::tryingText(int number)
{
    return QStringLiteral(u"連線中斷，正在重新連線（第 %1 次）…").arg(number);
}

void ReconnectPolicy::notePosition(qint64 ms, qint64 startedAtMs)
{
    if (m_tries > 0 && ms >= startedAtMs + forgottenAfterMs)
        m_tries = 0;
}

bool ReconnectPolicy::mayReconnect(bool played) const
{
    return played && m_tries < maxReconnects;
}

} // namespace qk::ui
