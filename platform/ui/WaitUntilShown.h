#pragma once

class QWindow;

namespace qk::platform {

// Returns once `window` is on screen and painted, or after `maxMs`, the window painting meanwhile:
// for a note the student must see before the thread is busy for a while. Returns at once when the
// window is shown already or when the thread cannot wait (inside another wait, off the
// application's thread, outside any event loop).
void WaitUntilShown(QWindow& window, int maxMs);

} // namespace qk::platform
