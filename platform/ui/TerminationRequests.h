#pragma once

#include <functional>

namespace qk::platform {

// Runs `close` on the application's thread when the system asks the program to end: SIGTERM or
// SIGINT on Unix (a shut-down, a log-off, Ctrl+C in a terminal), and the end of the session through
// Qt's session hooks (Windows' log-off and shut-down). The program then ends through its own close,
// not at once. Installed once; a later call replaces `close`. A second signal while the first close
// is still under way is not counted twice.
void OnTerminationRequest(std::function<void()> close);

} // namespace qk::platform
