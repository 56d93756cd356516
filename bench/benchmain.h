#pragma once
// The main of a benchmark program that needs Qt's event machinery (timers, child
// processes, sockets) but no windows, and the lines that set a figure of the
// program beside its peer's: the peer's exact command first, then both figures
// from the wall time of the same unit of work and their ratio.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace quarnbench {

// Wall seconds per iteration of each run that finished, by benchmark name.
inline std::map<std::string, double>& WallSeconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

// The console report, keeping each run's wall time (or its manual time, which the
// library reports in the same place) for the comparison lines.
class CRecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0)
                WallSeconds()[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

// The seconds of the first run whose name starts with `prefix` (the library adds
// "/min_time:..", "/real_time" and the like), or 0 when it did not run.
inline double Seconds(const std::string& prefix)
{
    for (const auto& [name, seconds] : WallSeconds())
        if (name.compare(0, prefix.size(), prefix) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '/'))
            return seconds;
    return 0;
}

inline std::string GoalText(double goal)
{
    char text[32] = "";
    if (goal > 0)
        std::snprintf(text, sizeof text, "; goal <= %.2f", goal);
    return text;
}

inline const char* Missed(double ratio, double goal)
{
    return goal > 0 && ratio > goal ? " MISSED" : "";
}

inline void PrintPeerCommand(const std::string& what, const std::string& command)
{
    std::printf("peer for %s: %s\n", what.c_str(), command.c_str());
    std::fflush(stdout);
}

// "<what>: Quarn 12.3 MB/s (405 ms), <peer> 10.0 MB/s (500 ms), ratio 0.81 (Quarn's
// time / <peer>'s; goal <= 1.00)": both rates of `amount` units of work per run, or
// only the times when there is no unit; a goal of 0 sets none.
inline void PrintComparison(const std::string& what, double ours, const std::string& peer, double theirs,
                            double amount, const char* unit, double goal)
{
    if (ours <= 0 && theirs <= 0)
        return; // neither ran (a filter left both out, or both failed and said so)
    if (ours <= 0 || theirs <= 0) {
        std::printf("%s: Quarn %s, %s %s: no ratio\n", what.c_str(), ours > 0 ? "ran" : "did not run", peer.c_str(),
                    theirs > 0 ? "ran" : "did not run");
    } else if (!unit) {
        const double ratio = ours / theirs;
        std::printf("%s: Quarn %.0f ms, %s %.0f ms, ratio %.2f (Quarn's time / %s's%s)%s\n", what.c_str(), ours * 1000,
                    peer.c_str(), theirs * 1000, ratio, peer.c_str(), GoalText(goal).c_str(), Missed(ratio, goal));
    } else {
        const double ratio = ours / theirs;
        std::printf("%s: Quarn %.1f %s (%.0f ms), %s %.1f %s (%.0f ms), ratio %.2f (Quarn's time / %s's%s)%s\n",
                    what.c_str(), amount / ours, unit, ours * 1000, peer.c_str(), amount / theirs, unit,
                    theirs * 1000, ratio, peer.c_str(), GoalText(goal).c_str(), Missed(ratio, goal));
    }
    std::fflush(stdout);
}

// Runs `ours` and `peer` in turn `rounds` times, so that a busy machine weighs on both
// alike: the best seconds of each, 0 for a side that failed (returned a negative).
inline std::pair<double, double> BestInTurn(int rounds, const std::function<double()>& ours,
                                            const std::function<double()>& peer)
{
    double best[2] = {1e30, 1e30};
    for (int i = 0; i < rounds; ++i)
        for (int side = 0; side < 2; ++side) {
            const double seconds = side == 0 ? ours() : peer();
            if (seconds < 0)
                return {0, 0};
            best[side] = std::min(best[side], seconds);
        }
    return {best[0], best[1]};
}

// Runs the benchmarks, then `compare`, which prints the comparison lines.
inline int RunAndCompare(int& argc, char** argv, const std::function<void()>& compare)
{
    benchmark::Initialize(&argc, argv);
    CRecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    if (compare)
        compare();
    benchmark::Shutdown();
    return 0;
}

} // namespace quarnbench

inline int RunBenchmarksWithCoreApplication(int argc, char** argv, const std::function<void()>& compare = {})
{
    QCoreApplication app(argc, argv);
    return quarnbench::RunAndCompare(argc, argv, compare);
}
