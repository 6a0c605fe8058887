#pragma once

#include "platform/RandomSource.h"

#include <cstdint>
#include <random>

namespace qk::platform {

class Clock;

// A 64-bit Mersenne Twister; seeded from the clock at construction so request keys differ between runs.
class StdRandomSource final : public RandomSource {
public:
    explicit StdRandomSource(const Clock& clock);
    StdRandomSource(const StdRandomSource&) = delete;
    StdRandomSource& operator=(const StdRandomSource&) = delete;

    double next() override;
    void reseedFromClock() override;
    void seed(std::uint64_t value) { m_engine.seed(value); }

private:
    const Clock& m_clock;
    std::mt19937_64 m_engine;
};

} // namespace qk::platform
