/*
 * Implements Clock with std::chrono's steady clock for elapsed time and Qt's local date-time for
 * wall time.
 */
#include "platform/SteadyClock.h"

#include <chrono>

namespace qk::platform {

double SteadyClock::monotonicSeconds() const
{
    using namespace std::chrono;
    // Seconds since an unspecified epoch, so only differences between readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

QDateTime SteadyClock::localNow() const
{
    return QDateTime::currentDateTime();
}

} // namespace qk::platform
