#pragma once

#include "platform/RandomSource.h"

#include <QList>

namespace qk::test {

// Returns the scripted values in order, then `fallback` forever; counts reseeds.
class FakeRandom final : public platform::RandomSource {
public:
    void script(QList<double> values) { m_values.append(values); }
    void setFallback(double value) { m_fallback = value; }

    double next() override { return m_values.isEmpty() ? m_fallback : m_values.takeFirst(); }
    void reseedFromClock() override { ++m_reseeds; }

    int reseeds() const { return m_reseeds; }
    qsizetype unused() const { return m_values.size(); }

private:
    QList<double> m_values;
    double m_fallback = 0.5;
    int m_reseeds = 0;
};

} // namespace qk::test
