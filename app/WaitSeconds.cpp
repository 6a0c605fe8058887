#include "app/WaitSeconds.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace qk {

void WaitSeconds(const platform::Clock& clock, float seconds)
{
    // A 1 ms tick lets each round sleep until an event or the tick arrives instead of spinning a whole
    // core, and keeps the overshoot of short waits (30 ms before a player start) to about a millisecond.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    tick.start();

    const double start = clock.monotonicSeconds();
    while (clock.monotonicSeconds() - start <= static_cast<double>(seconds))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace qk
