// One frame of the full showcase board (every piece kind on 7 x 7 cells) with its UI through the
// software renderer at 540 x 960, once sprites and texts are cached as they are in play; and the same
// frame with the circle-wipe cover on top.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/sdl/software_renderer.h"
#include "engine/screen.h"
#include "engine/ui/material.h"
#include "tests/engine/render_scene.h"

using namespace engine;

static void BM_RenderBoardFrame(benchmark::State& state) {
    Screen::SetSize(540, 960);
    World world;
    render_scene::Build(world);
    if (state.range(0)) {
        GameObject* cover = world.CreateObject("Cover", &world.Find("UIRoot")->transform());
        cover->AddComponent<RectTransform>()->Stretch();
        auto* img = cover->AddComponent<Image>();
        img->SetColor(Color::Hex(0x2f2650));
        auto mat = std::make_shared<Material>(Shader::Find("UI/UIClipImage"));
        mat->SetFloat("_Silder", 300);
        img->SetMaterial(mat);
    }
    world.Tick(1 / 60.f);
    SoftwareRenderer r(540, 960);
    r.Render(world);  // paints the sprite and text caches
    for (auto _ : state) {
        r.Render(world);
        benchmark::DoNotOptimize(r.PixelAt(270, 480));
    }
}
BENCHMARK(BM_RenderBoardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
