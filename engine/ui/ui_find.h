// Finding UI controls by name, for the script harness and tests: panels name each control's object
// after the field that holds it (e.g. "m_RestartBtn").
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

class Button;

struct UIFind {
    // The first active descendant of root (or root itself) named `name` that carries a Button, or null.
    static Button* FindButton(GameObject& root, const std::string& name);
    // The same under the first active object named `panel`.
    static Button* FindButton(World& world, const std::string& panel, const std::string& name);
    // Presses and releases the pointer at the button's centre, as a player would: the click lands only if
    // nothing covers the button. Returns whether the button was clicked.
    static bool PressButton(World& world, Button& button);
};

}  // namespace engine
