// The start scene: the camera, the one sound emitter, the logo and the start-up object. The start-up
// object does the rest once the engine starts it (tables, world entry, level selection).
#pragma once
#include <optional>

#include "board/layout_reader.h"

namespace engine {
class World;
}

struct StartSceneOptions {
    bool designMode = false;
    // The level of the table the editor opens for editing; 0 opens an empty board.
    int designLevel = 0;
    // A shared level to play at once instead of opening the level selection.
    std::optional<LevelLayout> sharedLevel;
};

// Registers every template, sound and effect the game builds its objects from (harmless twice).
void RegisterGameContent();
// Builds the start scene in world; its objects start in the world's next frame.
void BuildStartScene(engine::World& world, const StartSceneOptions& options);
