// The hint's search on the shipped level with the most reachable boards. The game runs it one slice
// (LevelMgr::HINT_SLICE boards) per frame from the level's start, so the slice that matters is the
// slowest one: it must stay well inside a 120 Hz frame (8.33 ms) beside the frame's own work. Peers in
// the same run: the whole search at once, and the level checker's search of the same level.
#include "board/hint_search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>

#include "board/level_mgr.h"
#include "board/level_solver.h"
#include "tables/td_level_table.h"

namespace {

constexpr double FRAME_120HZ_MS = 1000.0 / 120.0;

// The shipped level whose search has the most boards, with its number.
const std::pair<int, LevelSolver>& LargestLevel() {
    static const std::pair<int, LevelSolver> largest = [] {
        std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
        TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        TDLevelTable::Parse(bytes);
        std::optional<std::pair<int, LevelSolver>> best;
        size_t most = 0;
        for (const auto& row : TDLevelTable::dataList()) {
            auto layout = LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
            if (!layout) continue;
            auto solver = LevelSolver::FromLayout(*layout);
            if (!solver) continue;
            HintSearch search(solver.value());
            search.Finish();
            if (search.stateCount() > most) {
                most = search.stateCount();
                best.emplace(row->levelID(), solver.value());
            }
        }
        return *best;
    }();
    return largest;
}

void BM_HintSearchSliced(benchmark::State& state) {
    const auto& [level, solver] = LargestLevel();
    double worst = 0, total = 0;
    size_t slices = 0, boards = 0;
    for (auto _ : state) {
        HintSearch search(solver);
        bool done = false;
        while (!done) {
            const auto t0 = std::chrono::steady_clock::now();
            done = search.Advance(LevelMgr::HINT_SLICE);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++slices;
        }
        boards = search.stateCount();
    }
    state.counters["level"] = level;
    state.counters["boards"] = static_cast<double>(boards);
    state.counters["slices_per_search"] = static_cast<double>(slices) / static_cast<double>(state.iterations());
    state.counters["worst_slice_ms"] = worst;
    state.counters["mean_slice_ms"] = total / static_cast<double>(slices);
    state.counters["frame_120hz_ms"] = FRAME_120HZ_MS;
}
BENCHMARK(BM_HintSearchSliced)->Unit(benchmark::kMillisecond);

void BM_HintSearchWhole(benchmark::State& state) {
    const auto& [level, solver] = LargestLevel();
    for (auto _ : state) {
        HintSearch search(solver);
        search.Finish();
        benchmark::DoNotOptimize(search.stateCount());
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_HintSearchWhole)->Unit(benchmark::kMillisecond);

void BM_CheckerSolveSameLevel(benchmark::State& state) {
    const auto& [level, solver] = LargestLevel();
    for (auto _ : state) benchmark::DoNotOptimize(solver.Solve().optimum);
    state.counters["level"] = level;
}
BENCHMARK(BM_CheckerSolveSameLevel)->Unit(benchmark::kMillisecond);

// Once the search is done, a hint is one lookup of the position.
void BM_HintLookup(benchmark::State& state) {
    const auto& [level, solver] = LargestLevel();
    HintSearch search(solver);
    search.Finish();
    const BoardPosition position = solver.Step(solver.start(), TurnMove::Clockwise);
    for (auto _ : state) benchmark::DoNotOptimize(search.HintFor(position));
    state.counters["level"] = level;
}
BENCHMARK(BM_HintLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
