/*
 * Builds small trees of canvas objects. The two node builders make an object, under the parent's
 * transform or as a scene root, and give it a rectangle; the other builders hang texts, pictures
 * and buttons on what those return. No state is kept here: the world makes the objects, and
 * callers get plain pointers to the part they are likely to adjust next.
 */
#include "content/ui_parts.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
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

engine::Text* AddLabel(engine::GameObject* go, const std::string& text, int size, const engine::Color& color) {
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetColor(color);
    return t;
}

engine::Image* Picture(engine::World& world, engine::GameObject* parent, const std::string& name,
                       const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                       engine::Color tint) {
    auto* img = UiBox(world, parent, name, anchor, pos, size)->AddComponent<engine::Image>();
    img->SetSprite(sprite);
    img->SetColor(tint);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

engine::Button* MakeButton(engine::World& world, engine::GameObject* parent, const std::string& field,
                           const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& caption, int fontSize, engine::Color tint) {
    engine::GameObject* go = UiBox(world, parent, field, anchor, pos, size);
    auto* img = go->AddComponent<engine::Image>();
    img->SetSprite(sprite);
    img->SetColor(tint);
    auto* btn = go->AddComponent<engine::Button>();
    // The label fills the face, and raising only its lower edge moves its middle by half as much:
    // on a button 100 high the edge goes up 5 and the caption's centre 2.5.
    engine::Text* label = AddLabel(UiNode(world, go, "Label"), caption, fontSize);
    // The face has a lip at the bottom: centre the caption on the raised top.
    label->gameObject()->GetComponent<engine::RectTransform>()->SetOffsetMin({0, size.y * 0.05f});
    return btn;
}

void TapMargin(engine::World& world, engine::Button* btn, float margin) {
    engine::GameObject* pad = UiNode(world, btn->gameObject(), "TapArea");
    auto* rt = pad->GetComponent<engine::RectTransform>();
    // Negative minimum and positive maximum offsets push the stretched edges outwards: a margin of
    // 14 turns a 60 by 60 face into an 88 by 88 target. The pad is the button's child, so it moves
    // and hides with it.
    rt->SetOffsetMin({-margin, -margin});
    rt->SetOffsetMax({margin, margin});
    pad->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0xffffff, 0));
}

engine::Image* Halo(engine::World& world, engine::GameObject* parent, const std::string& name,
                    const std::string& sprite, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    engine::Image* halo = Picture(world, parent, name, sprite, anchor, pos, size, HALO_GOLD);
    // Picture turned this on; a halo must fill the size it is given, so that it still surrounds a
    // button whose face is stretched.
    halo->SetPreserveAspect(false);
    halo->gameObject()->SetActive(false);
    return halo;
}

// Null goes in and null comes out, so a part that was never built can be passed without a check.
engine::RectTransform* RectOf(engine::Component* c) {
    return c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}
engine::RectTransform* RectOf(engine::Transform* t) { return t ? RectOf(&t->gameObject()) : nullptr; }
