#include "app/WaitSeconds.h"

#include "platform/Clock.h"
#include "platform/WaitOffThread.h"

#include <chrono>
#include <thread>

namespace qk {

void WaitSeconds(const platform::Clock& clock, float seconds)
{
    RunOffThread([&clock, seconds] {
        // A millisecond between readings keeps the overshoot of short waits to about that, without
        // spinning a whole core.
        const double start = clock.monotonicSeconds();
        while (clock.monotonicSeconds() - start <= static_cast<double>(seconds))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

} // namespace qk
