#include "RatioReporter.h"

#include <cstdio>

namespace qk::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // The median of repetitions when there are several, else the single run.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.iterations <= 0 || !(median || run.run_type == Run::RT_Iteration))
            continue;
        if (!median && m_fromMedian.count(run.run_name.str()))
            continue;
        if (median)
            m_fromMedian.insert(run.run_name.str());
        // Processor time, unless the benchmark waits on something else (the network) by design:
        // the machine is shared, and wall time would measure the neighbours.
        const bool realTime = run.run_name.time_type == "real_time";
        const double time = realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        m_nanoseconds[run.run_name.str()] = time * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::nanosecondsPerIteration(const std::string& name) const
{
    const auto found = m_nanoseconds.find(name);
    return found == m_nanoseconds.end() ? 0.0 : found->second;
}

void RatioReporter::printRatio(const std::string& what, const std::string& measured, const std::string& anchor,
                               const std::string& goal) const
{
    const double ours = nanosecondsPerIteration(measured);
    const double theirs = nanosecondsPerIteration(anchor);
    if (ours <= 0.0 || theirs <= 0.0)
        return;
    std::printf("%-46s %6.3f   (%s)\n", what.c_str(), theirs / ours, goal.c_str());
}

} // namespace qk::bench
