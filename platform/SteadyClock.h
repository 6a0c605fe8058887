/*
 * The Clock used at run time, with a monotonic reading and local wall time.
 */
#pragma once

#include "platform/Clock.h"

namespace qk::platform {

class SteadyClock final : public Clock {
public:
    double monotonicSeconds() const override;
    QDateTime localNow() const override;
};

} // namespace qk::platform
