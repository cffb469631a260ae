// What a real-time loop that sleeps on World::StillFor relies on: every frame of the time the world
// says it is still leaves the picture as it was.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/frame_list.h"
#include "engine/render/sprite_pictures.h"
#include "engine/screen.h"
#include "engine/world.h"

namespace still_check {

inline engine::FrameList Picture(engine::World& world) {
    engine::FrameList list;
    list.Collect(world, engine::Screen::width(), engine::Screen::height(), engine::SpritePictures::IsKnown);
    return list;
}

// The names of what keeps the world from being still, each after a space.
inline std::string Stirring(const engine::World& world) {
    std::string all;
    for (const std::string& name : world.Stirring()) all += " " + name;
    return all;
}

// Runs every frame of the time the world says it is still (two seconds at most) at 60 Hz and checks
// that none of them changed the picture.
inline void ExpectStillAsSaid(engine::World& world, const char* where) {
    constexpr float FRAME = 1 / 60.f;
    const float still = world.StillFor();
    const engine::FrameList before = Picture(world);
    const double end = world.time() + std::min(still, 2.f);
    int frames = 0;
    while (world.time() + FRAME < end - 1e-4) {
        world.Tick(FRAME);
        ++frames;
        ASSERT_TRUE(Picture(world) == before) << where << ": frame " << frames << " changed the picture within the "
                                              << still << " s the world said it was still";
    }
}

}  // namespace still_check
