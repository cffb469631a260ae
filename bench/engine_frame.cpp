// One engine frame of a busy board: 200 updating components, 100 running tweens and 50 moving colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics2d.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace engine;

namespace {
struct Ticker : Component {
    float acc = 0;
    void Update() override { acc += world().deltaTime(); }
};

// Swings its object to and fro along x, so contacts begin and end all the time.
struct Swinger : Component {
    float phase;
    float baseX;
    explicit Swinger(float p, float x) : phase(p), baseX(x) {}
    void Update() override {
        Vec3 p = transform().position();
        p.x = baseX + 2.f * std::sin(static_cast<float>(world().time()) * 3.f + phase);
        transform().SetPosition(p);
    }
};

int s_Contacts = 0;
struct Counter : Component {
    void OnTriggerEnter2D(Collider2D&) override { ++s_Contacts; }
};
}  // namespace

static void BM_EngineFrame(benchmark::State& state) {
    World world;
    // 50 moving colliders (their Swinger is one of the 200 components).
    for (int i = 0; i < 50; ++i) {
        auto* go = world.CreateObject("piece");
        go->transform().SetPosition({static_cast<float>(i % 10), static_cast<float>(i / 10)});
        go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        go->AddComponent<Swinger>(static_cast<float>(i), static_cast<float>(i % 10));
        go->AddComponent<Counter>();
    }
    // The other 100 updating components; also the targets of 100 endless tweens.
    for (int i = 0; i < 100; ++i) {
        auto* go = world.CreateObject("deco");
        go->AddComponent<Ticker>();
        auto t = DOMove(go->transform(), {static_cast<float>(i), 5, 0}, 1.f + 0.01f * i);
        t->SetLoops(-1);
    }
    world.RunFrames(2);
    for (auto _ : state) {
        world.Tick(1.f / 60.f);
        benchmark::DoNotOptimize(s_Contacts);
    }
    state.counters["contacts/frame"] = benchmark::Counter(static_cast<double>(s_Contacts) / state.iterations());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
