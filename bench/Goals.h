// How the benchmarks report the figures that have a goal: one line each, "goal  <figure>  <value>
// <unit>  (goal <= or >= <target>)  met|MISSED", which `make bench` gathers into a table at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline bool printGoal(const char* figure, double value, const char* unit, const char* comparison,
                      double target) {
    bool met = std::string(comparison) == "<=" ? value <= target : value >= target;
    std::printf("goal  %-46s %10.3f %-6s (goal %s %g)  %s\n", figure, value, unit, comparison, target,
                met ? "met" : "MISSED");
    return met;
}

// The console report, keeping each run's time per iteration (in the run's unit) and its counters by
// the benchmark's name, so that the goals can be printed after the runs.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double time = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Result> results;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With repetitions, a figure is their median.
            bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "median") continue;
            Result& out = results[aggregate ? r.run_name.str() : r.benchmark_name()];
            out.time = r.GetAdjustedRealTime();
            for (auto& [name, counter] : r.counters)
                out.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The first result whose name starts with `prefix`.
    const Result* find(const std::string& prefix) const {
        for (auto& [name, result] : results) {
            if (name.rfind(prefix, 0) == 0) return &result;
        }
        return nullptr;
    }
};

} // namespace bench
