// The level checker's work on the shipped table: every level read, searched to the end and its dead
// boards counted. Reports settled boards searched per second on one thread, with the packed step the
// checker uses beside the same search playing Apply on full positions (its baseline, timed in the same
// iteration) and against the per-thread goal; and the whole table checked with one thread per core
// beside the same check on one thread in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "board/level_solver.h"
#include "tables/td_level_table.h"
#include "tools/level_check.h"

namespace {

// Settled boards per second one thread must search.
constexpr double GOAL_BOARDS_PER_S = 2.0e6;

TableBytes ShippedTable() {
    std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
    return TableBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<LevelSolver> ShippedLevels() {
    TDLevelTable::Parse(ShippedTable());
    std::vector<LevelSolver> levels;
    for (const auto& row : TDLevelTable::dataList()) {
        auto layout = LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
        if (!layout) continue;
        auto solver = LevelSolver::FromLayout(*layout);
        if (solver) levels.push_back(solver.value());
    }
    return levels;
}

// Settled boards searched per second on one thread with the packed step, and with Apply on full
// positions in the same iteration; the reported time is the packed search's.
void BM_CheckShippedLevels(benchmark::State& state) {
    const std::vector<LevelSolver> levels = ShippedLevels();
    size_t states = 0;
    double packed = 0, baseline = 0;
    bool same = true;
    auto searchAll = [&](SolveStep step, std::vector<SolveReport>& reports) {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < levels.size(); ++i) reports[i] = levels[i].Solve(LevelSolver::DEFAULT_MAX_STATES, step);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    std::vector<SolveReport> fast(levels.size()), reference(levels.size());
    for (auto _ : state) {
        const double seconds = searchAll(SolveStep::Packed, fast);
        packed += seconds;
        baseline += searchAll(SolveStep::Positions, reference);
        state.SetIterationTime(seconds);
        for (size_t i = 0; i < levels.size(); ++i) {
            states += fast[i].reachable;
            same = same && fast[i].reachable == reference[i].reachable && fast[i].dead == reference[i].dead &&
                   fast[i].solution == reference[i].solution;
        }
    }
    if (!same) state.SkipWithError("the packed step and Apply found different boards");
    const double rate = packed > 0 ? static_cast<double>(states) / packed : 0;
    const double baselineRate = baseline > 0 ? static_cast<double>(states) / baseline : 0;
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["states_per_s"] = rate;
    state.counters["baseline_states_per_s"] = baselineRate;
    state.counters["x_baseline"] = baselineRate > 0 ? rate / baselineRate : 0;
    state.counters["goal_states_per_s"] = GOAL_BOARDS_PER_S;
    state.counters["x_goal"] = rate / GOAL_BOARDS_PER_S;
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond)->UseManualTime();

// The whole check as `levelcheck` runs it (table read, every level searched, dead boards counted), with
// one thread per core and, in the same iteration, on one thread.
void BM_CheckTableAllCores(benchmark::State& state) {
    const TableBytes table = ShippedTable();
    double all = 0, one = 0;
    bool ok = true;
    LevelCheckOptions oneThread;
    oneThread.threads = 1;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        LevelCheckResult parallel = CheckLevelTable(table);
        auto t1 = std::chrono::steady_clock::now();
        LevelCheckResult single = CheckLevelTable(table, oneThread);
        auto t2 = std::chrono::steady_clock::now();
        all += std::chrono::duration<double, std::milli>(t1 - t0).count();
        one += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ok = ok && parallel.ok() && LevelCheckText(parallel) == LevelCheckText(single);
    }
    if (!ok) state.SkipWithError("the table failed its check, or threads changed an answer");
    const double n = static_cast<double>(state.iterations());
    state.counters["cores"] = LevelCheckThreads({});
    state.counters["all_cores_ms"] = all / n;
    state.counters["one_thread_ms"] = one / n;
    state.counters["speed_up"] = one / all;
}
BENCHMARK(BM_CheckTableAllCores)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
