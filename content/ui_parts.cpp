#include "content/ui_parts.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

engine::GameObject* UiNode(engine::World& world, engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = world.CreateObject(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>()->Stretch();
    return go;
}

engine::GameObject* UiBox(engine::World& world, engine::GameObject* parent, const std::string& name,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* go = world.CreateObject(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>()->Place(anchor, pos, size);
    return go;
}

engine::Text* AddLabel(engine::GameObject* go, const std::string& text, int size, engine::Color color) {
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetColor(color);
    return t;
}
