/*
 * Reports each entry into and exit from full screen once per change, and records the idle hide so
 * that controlsBack returns true only once after it.
 */
#include "ui/playback/FullScreenChrome.h"

namespace qk::ui {

FullScreenChrome::Change FullScreenChrome::windowStateChanged(bool fullScreen, bool unloaded)
{
    // A repeated state, such as two full-screen reports in a row, yields None the second time.
    if (fullScreen == m_full || unloaded)
        return Change::None;
    m_full = fullScreen;
    return fullScreen ? Change::Enter : Change::Leave;
}

FullScreenChrome::Idle FullScreenChrome::idleEnded(bool fullScreen, bool barUnderMouse)
{
    if (!fullScreen)
        return Idle::Ignore;
    if (barUnderMouse)
        return Idle::WaitMore;
    m_idle = true;
    return Idle::Hide;
}

bool FullScreenChrome::controlsBack()
{
    const bool wasIdle = m_idle;
    m_idle = false;
    return wasIdle;
}

} // namespace qk::ui
