#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace qk::ui {

// When a part that stopped is played again from the same place by itself, before the student is
// told: a connection dropped before the part's end (or a file shorter than it says) is tried again
// after growing pauses, about half a minute in all, so that a short outage of the media server passes
// unnoticed but for the note on the picture. Played this far past where a try went on, the
// connection counts as good again and the tries start afresh: the limit is for drops in a row, not in
// a lesson.
class ReconnectPolicy final {
public:
    static constexpr std::array<int, 5> pausesMs{1000, 2000, 4000, 8000, 15000};
    static constexpr int maxReconnects = static_cast<int>(pausesMs.size());
    static constexpr qint64 forgottenAfterMs = 10000;
    // An end this far before the part's length is no end of the part.
    static constexpr qint64 earlyEndMs = 5000;

    // Whether an end reached at `reachedMs` of a part `durationMs` long came before its end.
    static bool endedEarly(qint64 reachedMs, qint64 durationMs);
    // The pause before try `number` (1 for the first).
    static int pauseBeforeTryMs(int number);
    // What the picture says while try `number` is waited for or made.
    static QString tryingText(int number);

    // The tries already made for this part, handed on by the window that replayed it.
    void setTries(int tries) { m_tries = tries; }
    int tries() const { return m_tries; }
    // The part went on from `startedAtMs` and has reached `ms`.
    void notePosition(qint64 ms, qint64 startedAtMs);
    // Whether a failure is tried again by itself: only for a part that played (in this window, or in
    // the one before a try) and while tries are left.
    bool mayReconnect(bool played) const;

private:
    int m_tries = 0;
};

} // namespace qk::ui
