#pragma once

#include <QtGlobal>

namespace qk::ui {

// How far into a part the student has watched, from the positions the player reports. The furthest
// point watched moves only with the picture: a place counts once the part has played on from the
// last jump (a seek, a resume) for `settleMs`, so a seek to the end is no watching to the end.
// Positions further apart than `jumpMs` are a jump.
class WatchProgress final {
public:
    static constexpr qint64 settleMs = 15000;
    static constexpr qint64 jumpMs = 3000;

    void notePosition(qint64 ms);
    // The window asked the engine to start here.
    void noteStart(qint64 ms) { m_startMs = ms; }

    // The last position past the start that the player reported; 0 before any.
    qint64 lastSeenMs() const { return m_lastSeenMs; }
    qint64 watchedMs() const { return m_watchedMs; }
    // How far the picture really got when the engine says the part ended at `engineMs`: as far as
    // it played on, or where the window started it. A jump at the end (an engine that runs out of
    // data and then says it is at the end) reaches nothing; an engine that said nothing on the way is
    // taken at its word.
    qint64 endReachedMs(qint64 engineMs) const;
    // Whether the last position came by a jump (a seek, or an engine's leap to the end) rather than
    // by the picture playing on.
    bool lastWasJump() const { return m_lastJumped; }

private:
    qint64 m_lastSeenMs = 0;
    qint64 m_runFromMs = 0;
    qint64 m_previousMs = -1;
    qint64 m_watchedMs = 0;
    qint64 m_startMs = 0;
    bool m_lastJumped = false;
    qint64 m_beforeJumpMs = 0;
};

} // namespace qk::ui
