// One frame of the full showcase board (every piece kind on 7 x 7 cells) with its UI through the
// software renderer, once sprites and texts are cached as they are in play; the same frame with the
// circle-wipe cover on top; and the board a third of the way through a quarter turn. Phone sizes
// 540 x 960 and 1080 x 1920.
//
// Each case also times a memset of a frame of the same size in the same run, so the figure that
// carries over to other machines is `x_memset`: one frame in units of writing its bytes once. The
// turned case also draws as many frames the old way right after, each sprite of the board turned by
// itself: `before_ms`, and `x_before` the old frame in units of the new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "content/sprite_art.h"
#include "engine/render/software/software_renderer.h"
#include "engine/screen.h"
#include "engine/ui/material.h"
#include "tests/engine/render_scene.h"

using namespace engine;

namespace {

enum Scene { BOARD = 0, COVER = 1, TURNING = 2 };

// Median of many memsets of a w x h RGBA frame, in seconds.
double MemsetSeconds(int w, int h) {
    std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
    std::vector<double> runs;
    for (int i = 0; i < 41; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        std::memset(frame.data(), i, frame.size());
        benchmark::ClobberMemory();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

void BM_RenderBoardFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    const auto scene = static_cast<Scene>(state.range(1));
    Screen::SetSize(w, h);
    SpriteArt::Register();
    World world;
    render_scene::Build(world);
    if (scene == COVER) {
        GameObject* cover = world.CreateObject("Cover", &world.Find("UIRoot")->transform());
        cover->AddComponent<RectTransform>()->Stretch();
        auto* img = cover->AddComponent<Image>();
        img->SetColor(Color::Hex(0x2f2650));
        auto mat = std::make_shared<Material>(Shader::Find("UI/UIClipImage"));
        mat->SetFloat("_Silder", h * 0.3f);  // pixels: a hole a bit wider than half the screen
        img->SetMaterial(mat);
    }
    if (scene == TURNING) render_scene::TurnBoard(world, -30);
    world.Tick(1 / 60.f);
    SoftwareRenderer r(w, h), before(w, h);
    before.SetGroupsDrawnAsOne(false);
    r.Render(world);  // paints the sprite and text caches
    before.Render(world);
    const double memset = MemsetSeconds(w, h);
    double spent = 0, spentBefore = 0;
    auto timed = [&](SoftwareRenderer& renderer) {
        auto t0 = std::chrono::steady_clock::now();
        renderer.Render(world);
        benchmark::DoNotOptimize(renderer.PixelAt(w / 2, h / 2));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (auto _ : state) spent += timed(r);
    // The old way right after, as many frames, each renderer drawing frame after frame with its own
    // pictures in the cache as in play (drawing them alternately would have each evict the other's).
    if (scene == TURNING)
        for (int64_t i = 0; i < state.iterations(); ++i) spentBefore += timed(before);
    const double frame = spent / static_cast<double>(state.iterations());
    state.counters["memset_ms"] = memset * 1e3;
    state.counters["x_memset"] = frame / memset;
    if (scene == TURNING) {
        const double old = spentBefore / static_cast<double>(state.iterations());
        state.counters["before_ms"] = old * 1e3;
        state.counters["x_before"] = old / frame;
    }
}

}  // namespace

BENCHMARK(BM_RenderBoardFrame)
    ->ArgNames({"width", "scene"})
    ->ArgsProduct({{540, 1080}, {BOARD, COVER, TURNING}})
    ->Unit(benchmark::kMillisecond);
