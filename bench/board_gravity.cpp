// One gravity pass on a full 7 x 7 board and the slides to rest, through the real board and templates.
#include <benchmark/benchmark.h>

#include <string>

#include "assets/audio_mgr.h"
#include "board/board_rules.h"
#include "board/grid.h"
#include "board/layout_reader.h"
#include "content/board_templates.h"
#include "content/sound_synth.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {

// Every cell filled: fixed blocks on the diagonal, a hero in each column's top row, loose blocks and
// police blocks elsewhere, with a gap at row 3 so every piece above it has somewhere to fall.
std::string FullBoard() {
    std::string layout;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            if (r == 3 && r != c) continue;
            const char* kind = r == c ? "StaticBoard" : r == 6 ? "Player" : (r + c) % 2 ? "MovableBoard" : "Police";
            layout += std::string(kind) + "|" + std::to_string(r) + "_" + std::to_string(c) + ";";
        }
    return layout;
}

void BM_GravityPassToRest(benchmark::State& state) {
    engine::Logger::ClearSinks();  // the blocks log every move; the figure is the rules, not the console
    RegisterBoardTemplates();
    RegisterGameSounds();
    auto layout = LayoutReader::ReadFilledObjs(FullBoard());
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        AudioMgr::ResetInstance()->Init();
        Grid* grid = engine::Resources::Instantiate(Grid::TEMPLATE_PATH)->GetComponent<Grid>();
        grid->Init(*layout);
        grid->m_CurDir = GridDir::Right;
        BoardPosition position = PositionFromLayout({LevelMode::Escape, {}, *layout, 0}, 7);
        position.dir = GridDir::Right;
        world.RunFrames(1);
        state.ResumeTiming();

        // The rules decide the fall, the board shows it.
        FallReport report;
        Fall(position, &report);
        grid->RunFall(report);
        world.RunFrames(30);  // 0.5 s: every slide of at most six cells has ended
        benchmark::DoNotOptimize(grid->GetGridItem(0, 6));
    }
}
BENCHMARK(BM_GravityPassToRest)->Unit(benchmark::kMicrosecond);

// The rules alone, as the level checker calls them.
void BM_GravityRulesOnly(benchmark::State& state) {
    GravityBoard board(7);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (r != 3)
                board.Place({r, c}, r == c ? FilledObjType::StaticBoard : FilledObjType::MovableBoard, GridDir::Right);
    for (auto _ : state) benchmark::DoNotOptimize(GravityPass(board, GridDir::Right));
}
BENCHMARK(BM_GravityRulesOnly);

}  // namespace
