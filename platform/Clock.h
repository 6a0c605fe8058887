#pragma once

#include <QDateTime>

namespace qk::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a clock that never jumps back (waits must end across midnight and clock changes).
    virtual double monotonicSeconds() const = 0;
    // Wall-clock local time: dates in tokens, seeds.
    virtual QDateTime localNow() const = 0;
};

} // namespace qk::platform
