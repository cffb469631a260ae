// The level checker's work on the shipped table: every level read, searched to the end and its dead
// boards counted. Goal: all 45 levels in at most 5 s on one core. Reports states searched per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "board/level_solver.h"
#include "tables/td_level_table.h"

namespace {

void BM_CheckShippedLevels(benchmark::State& state) {
    std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
    TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TDLevelTable::Parse(bytes);
    std::vector<LevelSolver> levels;
    for (const auto& row : TDLevelTable::dataList()) {
        auto layout = LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
        if (!layout) continue;
        auto solver = LevelSolver::FromLayout(*layout);
        if (solver) levels.push_back(solver.value());
    }
    size_t states = 0;
    for (auto _ : state) {
        for (const LevelSolver& level : levels) {
            SolveReport r = level.Solve();
            states += r.reachable;
            benchmark::DoNotOptimize(r.optimum);
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace
