// A headless run of the engine on its own, until the game program takes this file's place: a few blocks
// fall onto a floor and pick up stars on the way, and everything they meet is logged.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace engine;

namespace {
struct Reporter : Component {
    void OnTriggerEnter2D(Collider2D& other) override {
        Logger::Info(gameObject()->name() + " meets " + other.gameObject()->name() + " at t=" +
                     std::to_string(world().time()).substr(0, 4));
    }
};

// A star vanishes when a block reaches it.
struct Star : Component {
    void OnTriggerEnter2D(Collider2D& other) override {
        Logger::Info(other.gameObject()->name() + " picks up " + gameObject()->name());
        world().Destroy(gameObject());
    }
};

GameObject* Box(World& world, const std::string& name, Vec3 pos, Vec2 size) {
    auto* go = world.CreateObject(name);
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}
}  // namespace

int main(int argc, char** argv) {
    unsigned long seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << "quarterturn: headless engine demo (other options are accepted and ignored)\n";
            return 0;
        }
        if (arg == "--seed" && i + 1 < argc) seed = std::strtoul(argv[++i], nullptr, 10);
    }
    Logger::AddSink(std::make_shared<ConsoleLogSink>());
    Logger::Info("headless engine demo: the game is not built yet");
    Random::Seed(seed);

    World world;
    HeadlessBackend platform;
    Box(world, "floor", {0, -4}, {10, 1})->AddComponent<Reporter>();
    for (int i = 0; i < 4; ++i) {
        float x = static_cast<float>(i * 2 - 3);
        auto* block = Box(world, "block" + std::to_string(i + 1), {x, 4 + Random::Range(0.f, 2.f)}, {0.9f, 0.9f});
        block->AddComponent<Reporter>();
        // Falls to rest sunk a little into the floor; a quick block jumps past its star within one frame, and still takes it.
        DOMove(block->transform(), {x, -3.1f, 0}, 0.3f + 0.4f * static_cast<float>(i))->SetEase(Ease::InQuad);
        Box(world, "star" + std::to_string(i + 1), {x, 0}, {0.2f, 0.2f})->AddComponent<Star>();
    }
    long frames = RunHeadless(world, 1.f / 10.f, 3.f);
    Logger::Info("demo finished after " + std::to_string(frames) + " frames; stars left: " +
                 std::to_string(world.FindAll("star1").size() + world.FindAll("star2").size() +
                                world.FindAll("star3").size() + world.FindAll("star4").size()));
    return 0;
}
