#pragma once

#include <QtGlobal>

namespace qk::ui {

// When a part that stopped is played again from the same place by itself, before the student is
// told: a connection dropped in the middle of a part (or a file shorter than it says) is tried again
// up to `maxReconnects` times in a row. Played this far past where a replay went on, the connection
// counts as good again and the tries start afresh: the limit is for drops in a row, not in a lesson.
class ReconnectPolicy final {
public:
    static constexpr int maxReconnects = 3;
    static constexpr qint64 forgottenAfterMs = 60000;
    // An end this far before the part's length is no end of the part.
    static constexpr qint64 earlyEndMs = 5000;

    // Whether an end reported at `reachedMs` of a part `durationMs` long came before its end.
    static bool endedEarly(qint64 reachedMs, qint64 durationMs);

    // The tries already made for this part, handed on by the window that replayed it.
    void setTries(int tries) { m_tries = tries; }
    int tries() const { return m_tries; }
    // The part went on from `startedAtMs` and has reached `ms`.
    void notePosition(qint64 ms, qint64 startedAtMs);
    // Whether a failure is tried again by itself: only for a part that played (`lastSeenMs` past
    // its start, a known length) and while tries are left.
    bool mayReconnect(qint64 lastSeenMs, qint64 durationMs) const;

private:
    int m_tries = 0;
};

} // namespace qk::ui
