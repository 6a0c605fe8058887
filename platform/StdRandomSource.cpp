#include "platform/StdRandomSource.h"

#include "platform/Clock.h"

#include <bit>
#include <chrono>

namespace qk::platform {

StdRandomSource::StdRandomSource(const Clock& clock)
    : m_clock(clock)
{
    reseedFromClock();
}

double StdRandomSource::next()
{
    // The top 53 bits scaled by 2^-53: every value is exactly representable and 1.0 can never come out,
    // which std::uniform_real_distribution does not promise.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

void StdRandomSource::reseedFromClock()
{
    // Wall time alone repeats within a millisecond; the monotonic reading separates quick reseeds.
    const auto wall = static_cast<std::uint64_t>(m_clock.localNow().toMSecsSinceEpoch());
    const auto fine = std::bit_cast<std::uint64_t>(m_clock.monotonicSeconds());
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seq{wall, wall >> 32, fine, fine >> 32, ticks, ticks >> 32};
    m_engine.seed(seq);
}

} // namespace qk::platform
