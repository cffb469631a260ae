// Small builders the UI templates share: objects laid out on the UI root's canvas and the texts on them.
#pragma once
#include <string>

#include "engine/math.h"

namespace engine {
class Button;
class Component;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace engine

// Canvas units of clear pad round the small buttons: over 4 CSS px on a phone.
constexpr float SMALL_BUTTON_PAD = 14;
// The gold of hints and the stuck cue.
constexpr engine::Color HALO_GOLD = engine::Color::Hex(0xffd23f);

// An object that fills its parent (a scene root when parent is null).
engine::GameObject* UiNode(engine::World& world, engine::GameObject* parent, const std::string& name);

// An object of the given size, placed at pos from the anchor on its parent (a scene root when parent is null).
engine::GameObject* UiBox(engine::World& world, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);

// Puts a text on go in the game's label style (bold).
// The colour is taken by reference: a struct passed by value in a tail call is one this browser build's
// compiler can hand over in a stack frame it has already released (scripts/check-wasm-tail-calls).
engine::Text* AddLabel(engine::GameObject* go, const std::string& text, int size,
                       const engine::Color& color = {1, 1, 1, 1});

// A picture that keeps its aspect and lets presses through.
engine::Image* Picture(engine::World& world, engine::GameObject* parent, const std::string& name,
                       const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                       engine::Color tint = {1, 1, 1, 1});

// A button whose object is named after its field; the face is a pill ("ui/button") or a disc ("ui/round").
engine::Button* MakeButton(engine::World& world, engine::GameObject* parent, const std::string& field,
                           const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& caption, int fontSize, engine::Color tint = {1, 1, 1, 1});

// A clear pad round a small button's face, so a finger that lands just beside it still presses it.
void TapMargin(engine::World& world, engine::Button* btn, float margin);

// A gold shape behind a button, a little larger than it, hidden until something lights it.
engine::Image* Halo(engine::World& world, engine::GameObject* parent, const std::string& name,
                    const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);

// The rectangle of a part, or null: what a landscape placement is given.
engine::RectTransform* RectOf(engine::Component* c);
engine::RectTransform* RectOf(engine::GameObject* go);
engine::RectTransform* RectOf(engine::Transform* t);
