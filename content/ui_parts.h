// Small builders the UI templates share: objects laid out on the UI root's canvas and the texts on them.
#pragma once
#include <string>

#include "engine/math.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

// An object that fills its parent (a scene root when parent is null).
engine::GameObject* UiNode(engine::World& world, engine::GameObject* parent, const std::string& name);

// An object of the given size, placed at pos from the anchor on its parent (a scene root when parent is null).
engine::GameObject* UiBox(engine::World& world, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);

// Puts a text on go in the game's label style (bold).
engine::Text* AddLabel(engine::GameObject* go, const std::string& text, int size, engine::Color color = {1, 1, 1, 1});
