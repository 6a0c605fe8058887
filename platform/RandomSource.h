#pragma once

namespace qk::platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A pseudo-random number in [0, 1).
    virtual double next() = 0;
    // Starts a new sequence seeded from the clock.
    virtual void reseedFromClock() = 0;
};

} // namespace qk::platform
