#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <set>
#include <string>

namespace qk::bench {

// Prints the usual table and remembers each run's time per iteration (processor time, or wall time
// for benchmarks that use it), so that main() can put
// a benchmark next to its anchor measured in the same run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Nanoseconds per iteration of a finished benchmark, by its full name; 0 when it did not run.
    double nanosecondsPerIteration(const std::string& name) const;
    void printRatio(const std::string& what, const std::string& measured, const std::string& anchor,
                    const std::string& goal) const;

private:
    std::map<std::string, double> m_nanoseconds;
    std::set<std::string> m_fromMedian;
};

} // namespace qk::bench
