#pragma once

#include "platform/Clock.h"

namespace qk::test {

// A clock that moves only when told. advance() moves it by hand; setAutoStep() makes every reading
// move it a little further, so a loop that waits on the clock (WaitSeconds) ends without real time.
class FakeClock final : public platform::Clock {
public:
    double monotonicSeconds() const override
    {
        const double now = m_seconds;
        m_seconds += m_autoStep;
        ++m_reads;
        return now;
    }
    QDateTime localNow() const override { return m_wallStart.addMSecs(static_cast<qint64>(m_seconds * 1000.0)); }

    void advance(double seconds) { m_seconds += seconds; }
    void setAutoStep(double secondsPerRead) { m_autoStep = secondsPerRead; }
    void setLocalStart(const QDateTime& wall) { m_wallStart = wall; }
    double now() const { return m_seconds; } // reading without stepping
    int reads() const { return m_reads; }

private:
    mutable double m_seconds = 1000.0;
    mutable int m_reads = 0;
    double m_autoStep = 0.0;
    QDateTime m_wallStart = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
};

} // namespace qk::test
