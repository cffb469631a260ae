// The start scene: the camera, the one sound emitter, the logo and the start-up object. The start-up
// object does the rest once the engine starts it (tables, world entry, level selection).
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "board/layout_reader.h"

namespace engine {
class World;
}

// Wall time from the program's start that the logo stays on screen at least, where a player sees the
// start (a window, a browser tab), so that a quick start does not flash.
constexpr std::chrono::milliseconds LOGO_MIN_WALL_TIME{800};

struct StartSceneOptions {
    bool designMode = false;
    // Development keys in play (the --dev switch).
    bool devKeys = false;
    // The logo stays until this moment of wall time at least (a window's start must not flash); none:
    // it leaves as soon as the level selection is up.
    std::optional<std::chrono::steady_clock::time_point> logoUntil;
    // The level of the table the editor opens for editing; 0 opens an empty board.
    int designLevel = 0;
    // A shared level to play at once instead of opening the level selection.
    std::optional<LevelLayout> sharedLevel;
    // The seed of the game's random numbers (--seed); none: from the clock.
    std::optional<std::uint64_t> seed;
    // The level of the day to open at once (`--day N`).
    std::optional<int> dailyDay;
    // The day taken as today (`--today N`); none: the device's clock.
    std::optional<int> today;
};

// How every program starts the game, the desktop's and the browser's alike: the random numbers seeded,
// the game's content registered, the start scene built in world and the ads stand-in's overlay above it.
// The platform (folders, log, window or canvas) is ready before; the frames run after.
void StartGame(engine::World& world, const StartSceneOptions& options);

// Registers every picture, template, sound and effect the game builds its objects from (harmless twice).
void RegisterGameContent();
// Builds the start scene in world; its objects start in the world's next frame.
void BuildStartScene(engine::World& world, const StartSceneOptions& options);
