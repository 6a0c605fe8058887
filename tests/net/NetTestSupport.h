#pragma once

#include "platform/RandomSource.h"

#include <QString>
#include <deque>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qk::net::test {

// Hands out the numbers it was given, in order; then zero.
class ScriptedRandom final : public platform::RandomSource {
public:
    explicit ScriptedRandom(std::deque<double> values)
        : m_values(std::move(values))
    {
    }
    double next() override
    {
        if (m_values.empty())
            return 0.0;
        const double value = m_values.front();
        m_values.pop_front();
        return value;
    }
    void reseedFromClock() override {}

private:
    std::deque<double> m_values;
};

} // namespace qk::net::test
