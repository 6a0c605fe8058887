#pragma once

namespace qk::ui {

// What a player window shows around the picture as full screen comes and goes: in full screen,
// after a while without a movement of the mouse, the pointer and the transport bar hide until the
// mouse moves again. The window carries out what
// each step returns.
class FullScreenChrome final {
public:
    enum class Change { None, Enter, Leave };
    enum class Idle { Ignore, WaitMore, Hide };

    // The window's state changed; an unloaded window changes nothing any more.
    Change windowStateChanged(bool fullScreen, bool unloaded);
    // The idle time ran out: nothing outside full screen, more waiting while the student reads the bar.
    Idle idleEnded(bool fullScreen, bool barUnderMouse);
    // The mouse moved, or full screen ended: true when the pointer and the bar must come back.
    bool controlsBack();

    bool isFullScreen() const { return m_full; }
    bool isIdle() const { return m_idle; }

private:
    bool m_full = false;
    bool m_idle = false;
};

} // namespace qk::ui
