/*
 * Wraps the console reporter: ReportRuns prints the usual rows and stores each successful run's
 * CPU time in seconds by function name. Finalize, which the library calls after all runs, divides
 * each pair's benchmark time by its floor's time. A median aggregate takes precedence over a plain
 * run of the same name.
 */
#pragma once

// The benchmarks' main: the usual table, then each benchmark's CPU time as a multiple of the
// floor measured beside it in the same run (the median when repetitions are reported, else
// the one run), so the ratio is read off one output.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zrn::bench {

struct FloorPair {
    const char* benchmark;
    const char* floor;
};

class FloorRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit FloorRatioReporter(std::vector<FloorPair> pairs)
        : ConsoleReporter(OO_None), pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // CPU time comes in the run's own time unit, and dividing by that unit's multiplier
            // gives seconds, so a millisecond and a nanosecond benchmark can be compared; 2.5 in
            // milliseconds becomes 0.0025.
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& name = run.run_name.function_name;
            // Only the median aggregate is kept; mean, stddev and the other aggregates are
            // dropped, and a later run with the same name overwrites an earlier one.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    medians_[name] = seconds;
            } else {
                singles_[name] = seconds;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const FloorPair& p : pairs_) {
            const double* benchmark = cpuTime(p.benchmark);
            const double* floor = cpuTime(p.floor);
            // A pair with either side missing or errored, or with a floor of zero, is skipped
            // without printing a line, which also keeps the division finite.
            if (!benchmark || !floor || *floor <= 0)
                continue;
            if (!header) {
                std::printf("\nCPU time as a multiple of the floor beside it:\n");
                header = true;
            }
            std::printf("  %-40s %8.2f x %s\n", p.benchmark, *benchmark / *floor, p.floor);
        }
        std::fflush(stdout);
    }

private:
    const double* cpuTime(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end())
            return &it->second;
        if (auto it = singles_.find(name); it != singles_.end())
            return &it->second;
        return nullptr;
    }

    std::vector<FloorPair> pairs_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> singles_;
};

// Initialize removes the flags it recognises; anything left over is reported and the program exits
// with 1 before any benchmark runs.
inline int RunWithFloors(int argc, char** argv, std::vector<FloorPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FloorRatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace zrn::bench
