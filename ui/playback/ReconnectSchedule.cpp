/*
 * One pending try is held at a time. start records the try's number, the clock time it falls due
 * and the call to make. A 100 ms timer then runs check until that time has passed. cancel drops
 * the call, so a tick already queued finds nothing to run.
 */
#include "ui/playback/ReconnectSchedule.h"

#include "platform/Clock.h"

#include <QTimer>
#include <utility>

namespace qk::ui {

ReconnectSchedule::ReconnectSchedule(const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(checkMs);
    connect(m_timer, &QTimer::timeout, this, &ReconnectSchedule::check);
}

void ReconnectSchedule::start(int number, int pauseMs, std::function<void()> tryNow)
{
    m_number = number;
    // The due time is in the clock's seconds: a 2000 ms pause started at 10.0 falls due at 12.0,
    // measured on the injected clock rather than by the timer's interval.
    m_dueAt = m_clock.monotonicSeconds() + pauseMs / 1000.0;
    m_tryNow = std::move(tryNow);
    m_timer->start();
}

void ReconnectSchedule::cancel()
{
    m_timer->stop();
    m_tryNow = nullptr;
}

void ReconnectSchedule::check()
{
    // A tick while idle, or before the due time, does nothing and leaves the timer running.
    if (!m_tryNow || m_clock.monotonicSeconds() < m_dueAt)
        return;
    m_timer->stop();
    // The try replaces the window that owns this schedule; nothing of it may be touched afterwards.
    const std::function<void()> tryNow = std::exchange(m_tryNow, nullptr);
    tryNow();
}

} // namespace qk::ui
