// One whole play frame, game logic and drawing, with level 1 open and waiting for a swipe, at the canvas sizes of the
// browser build: 1080 x 1920 and a 393 x 852 phone at pixel ratio 3 (1179 x 2556). scripts/web-bench times the same
// frame inside the browser beside these figures.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "board/level_mgr.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/software/software_renderer.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "game/start_scene.h"
#include "ui/ui_mgr.h"

namespace {

void BM_PlayFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto data = std::filesystem::temp_directory_path() / "qt_bench_play_frame";
    std::filesystem::remove_all(data);
    engine::Storage::SetAssetFolder(std::string(QT_SOURCE_DIR) + "/res");
    engine::Storage::SetDataFolder(data.string());
    RegisterGameContent();
    engine::HeadlessBackend platform(w, h);
    engine::World world;
    BuildStartScene(world, {});
    for (int i = 0; i < 600 && !UIMgr::Instance()->IsPanelOpened(UIId::LevelSelectPanel); ++i) world.Tick(1.f / 60.f);
    LevelMgr* level = LevelMgr::Instance();
    if (!level || !level->StartLevel(1)) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    world.RunFor(0.5f);
    engine::SoftwareRenderer renderer(w, h);
    renderer.Render(world);  // paints the sprite and text caches
    for (auto _ : state) {
        world.Tick(1.f / 60.f);
        renderer.Render(world);
        benchmark::DoNotOptimize(renderer.PixelAt(w / 2, h / 2));
    }
}

}  // namespace

BENCHMARK(BM_PlayFrame)->ArgNames({"w", "h"})->Args({1080, 1920})->Args({1179, 2556})->Unit(benchmark::kMillisecond);
