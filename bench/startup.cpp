// Start-up to the first interactive frame of the level selection (headless, and drawing every frame
// with the software renderer), frame times while a turn runs on the biggest board, and peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/start_scene.h"
#include "board/grid.h"
#include "board/level_mgr.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/software_renderer.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "ui/ui_mgr.h"

namespace {

void UseFolders() {
    static bool done = false;
    if (done) return;
    done = true;
    auto data = std::filesystem::temp_directory_path() / "qt_bench_startup";
    std::filesystem::remove_all(data);
    engine::Storage::SetAssetFolder(std::string(QT_SOURCE_DIR) + "/res");
    engine::Storage::SetDataFolder(data.string());
    RegisterGameContent();
}

double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Frames until the level selection is open and takes presses; false when it never opens.
bool RunToLevelSelection(engine::World& world, engine::SoftwareRenderer* renderer) {
    for (int frame = 0; frame < 600; ++frame) {
        world.Tick(1.f / 60.f);
        if (renderer) renderer->Render(world);
        if (UIMgr::Instance()->IsPanelOpened(UIId::LevelSelectPanel)) return true;
    }
    return false;
}

void StartUp(benchmark::State& state, bool rendered) {
    UseFolders();
    engine::HeadlessBackend platform;
    std::unique_ptr<engine::SoftwareRenderer> renderer;
    if (rendered) renderer = std::make_unique<engine::SoftwareRenderer>(540, 960);
    for (auto _ : state) {
        engine::World world;
        BuildStartScene(world, {});
        if (!RunToLevelSelection(world, renderer.get())) state.SkipWithError("the level selection never opened");
    }
    state.counters["peak_MB"] = PeakMemoryMb();
}

void BM_StartupHeadless(benchmark::State& state) { StartUp(state, false); }
void BM_StartupRendered(benchmark::State& state) { StartUp(state, true); }

// Game logic only (no drawing): every frame of quarter turns on the biggest board of the level table.
void BM_TurnFrameBiggestLevel(benchmark::State& state) {
    UseFolders();
    engine::HeadlessBackend platform;
    engine::World world;
    BuildStartScene(world, {});
    if (!RunToLevelSelection(world, nullptr)) {
        state.SkipWithError("the level selection never opened");
        return;
    }
    LevelMgr* level = LevelMgr::Instance();
    int biggest = 1, biggestSize = 0;
    for (int n = 1; n <= 45; ++n) {
        if (!level->StartLevel(n) || !level->grid()) continue;
        int cells = level->grid()->gridWidth * level->grid()->gridHeight + static_cast<int>(level->grid()->filledObjList().size());
        if (cells > biggestSize) biggestSize = cells, biggest = n;
    }
    level->StartLevel(biggest);
    world.RunFor(0.5f);

    std::vector<double> micros;
    bool clockwise = true;
    for (auto _ : state) {
        if (!level->IsRotating()) {
            level->StartLevel(biggest);
            level->RotateGrid(clockwise = !clockwise);
        }
        auto t0 = std::chrono::steady_clock::now();
        world.Tick(1.f / 60.f);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["level"] = biggest;
    state.counters["peak_MB"] = PeakMemoryMb();
}

}  // namespace

BENCHMARK(BM_StartupHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupRendered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnFrameBiggestLevel)->Unit(benchmark::kMicrosecond);
