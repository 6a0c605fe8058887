#pragma once

namespace qk::platform {
class Clock;
}

namespace qk {

// Returns once more than `seconds` have passed on the monotonic clock, processing pending window
// events meanwhile, so other handlers (timers, clicks) may run inside the wait.
void WaitSeconds(const platform::Clock& clock, float seconds);

} // namespace qk
