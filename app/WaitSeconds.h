#pragma once

namespace qk::platform {
class Clock;
}

namespace qk {

// Returns once more than `seconds` have passed on the monotonic clock. The time passes in the one
// off-thread wait (RunOffThread): the windows keep painting, and no other handler runs inside it.
void WaitSeconds(const platform::Clock& clock, float seconds);

} // namespace qk
