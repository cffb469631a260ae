// The level checker's work on the shipped table: every level read, searched to the end and its dead
// boards counted. Reports settled boards searched per second on one thread, and the whole table checked
// with one thread per core beside the same check on one thread in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "board/level_solver.h"
#include "tables/td_level_table.h"
#include "tools/level_check.h"

namespace {

// Boards per second of the search before its keys and moves were made allocation-free, on this table,
// one thread of the shared 15-core build machine: the figure the per-thread rate is held against.
constexpr double BOARDS_PER_S_BEFORE = 268.3e3;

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

// Settled boards searched per second on one thread, and that rate against the figure before.
void BM_CheckShippedLevels(benchmark::State& state) {
    const std::vector<LevelSolver> levels = ShippedLevels();
    size_t states = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const LevelSolver& level : levels) {
            SolveReport r = level.Solve();
            states += r.reachable;
            benchmark::DoNotOptimize(r.optimum);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double rate = seconds > 0 ? static_cast<double>(states) / seconds : 0;
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["states_per_s"] = rate;
    state.counters["x_before"] = rate / BOARDS_PER_S_BEFORE;
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

// The whole check as `levelcheck` runs it (table read, every level searched, dead boards counted), with
// one thread per core and, in the same iteration, on one thread.
void BM_CheckTableAllCores(benchmark::State& state) {
    const TableBytes table = ShippedTable();
    double all = 0, one = 0;
    bool ok = true;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        LevelCheckResult parallel = CheckLevelTable(table);
        auto t1 = std::chrono::steady_clock::now();
        LevelCheckResult single = CheckLevelTable(table, {.threads = 1});
        auto t2 = std::chrono::steady_clock::now();
        all += std::chrono::duration<double, std::milli>(t1 - t0).count();
        one += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ok = ok && parallel.ok() && LevelCheckText(parallel) == LevelCheckText(single);
    }
    if (!ok) state.SkipWithError("the table failed its check, or threads changed an answer");
    const double n = static_cast<double>(state.iterations());
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.counters["all_cores_ms"] = all / n;
    state.counters["one_thread_ms"] = one / n;
    state.counters["speed_up"] = one / all;
}
BENCHMARK(BM_CheckTableAllCores)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
