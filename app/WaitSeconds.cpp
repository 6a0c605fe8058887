#include "app/WaitSeconds.h"

#include "platform/Clock.h"

#include <QCoreApplication>

namespace qk {

void WaitSeconds(const platform::Clock& clock, float seconds)
{
    const double start = clock.monotonicSeconds();
    while (clock.monotonicSeconds() - start <= static_cast<double>(seconds))
        QCoreApplication::processEvents();
}

} // namespace qk
