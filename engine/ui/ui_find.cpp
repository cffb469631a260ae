/*
 * Searches active objects depth first for a named button and presses it through the real pointer
 * path, so that covering elements count.
 */
#include "engine/ui/ui_find.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_layout.h"

namespace engine {

Button* UIFind::FindButton(GameObject& root, const std::string& name) {
    if (root.isDestroyed() || !root.activeInHierarchy()) return nullptr;
    if (root.name() == name)
        if (auto* b = root.GetComponent<Button>()) return b;
    // A name match without a Button does not end the search; its children are still tried.
    for (Transform* ch : root.transform().children())
        if (Button* b = FindButton(ch->gameObject(), name)) return b;
    return nullptr;
}

Button* UIFind::FindButton(World& world, const std::string& panel, const std::string& name) {
    for (GameObject* go : world.FindAll(panel))
        if (Button* b = FindButton(*go, name)) return b;
    return nullptr;
}

bool UIFind::PressButton(World& world, Button& button) {
    auto& layout = world.System<UILayoutSystem>();
    // The centre read below must come from an up-to-date layout.
    layout.Refresh(world);
    auto* rt = button.gameObject()->GetComponent<RectTransform>();
    // With no rectangle there is no point to aim at.
    if (!rt) return button.Click();
    bool clicked = false;
    // The listener records an actual click, while ClickAt only reports whether one looked possible
    // beforehand.
    int id = button.onClick.AddListener([&clicked] { clicked = true; });
    world.System<UIEventSystem>().ClickAt(world, rt->screenCenter());
    button.onClick.RemoveListener(id);
    return clicked;
}

}  // namespace engine
