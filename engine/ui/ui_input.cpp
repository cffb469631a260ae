/*
 * Turns mouse, touch or directly fed pointer events into button clicks and drags. Step picks one
 * pointer per frame and drives the same PointerDown, PointerMove and PointerUp that direct callers
 * use. A press remembers an armed button and a drag target; starting a drag drops the button, so
 * one press ends as a drag or a click, not both.
 */
#include "engine/ui/ui_input.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"

namespace engine {

float UIEventSystem::StillFor(const World& /*world*/) const {
    return m_Down ? 0.f : std::numeric_limits<float>::infinity();
}

void UIEventSystem::Step(World& world, float) {
    if (!m_ReadInput) return;
    // The input state may step after us in this phase; applying is idempotent within a frame.
    InputState& input = world.System<InputState>();
    input.ApplyQueued(world);
    // The mouse, or else the first finger, is the pointer.
    Vec2 pos = input.mousePosition();
    bool pressed = input.mouseButtonDown(0), held = input.mouseButton(0), released = input.mouseButtonUp(0);
    if (!held && !pressed && !released && !input.touches().empty()) {
        const Touch& t = input.touches().front();
        pos = t.position;
        pressed = t.beganThisFrame;
        released = t.phase == TouchPhase::Ended;
        // A cancelled touch lets go over nothing, so the button under it is not pressed.
        if (t.cancelled) pos = Vec2{-1e9f, -1e9f};
        held = !released;
    }
    // A pointer pressed through the direct feed belongs to that feed until it is released.
    if (m_Down && !m_FromInput) return;
    if (pressed && !m_Down) {
        // PointerDown clears m_FromInput, so the flag is set after it.
        PointerDown(world, pos);
        m_FromInput = true;
    } else if (m_Down && pos != m_LastPos) {
        PointerMove(world, pos);
    }
    // Also ends a press whose release was missed, since held is then false. A press and release
    // within one frame goes through both calls.
    if (m_Down && (released || !held)) PointerUp(world, pos);
}

Button* UIEventSystem::ButtonOf(Graphic* g) const {
    return g ? g->gameObject()->GetComponentInParent<Button>() : nullptr;
}

Component* UIEventSystem::DragHandlerOf(Graphic* g) const {
    if (!g) return nullptr;
    for (Transform* t = &g->transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<IDragHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

void UIEventSystem::PointerDown(World& world, Vec2 px) {
    // An unfinished press is ended where it last was, so its button or drag handler still gets its
    // release.
    if (m_Down) PointerUp(world, m_LastPos);
    auto& layout = world.System<UILayoutSystem>();
    layout.Refresh(world);
    Graphic* hit = layout.Raycast(px);
    m_Down = true;
    m_FromInput = false;
    m_Dragging = false;
    m_PressPos = m_LastPos = px;
    m_Armed = Ref<Button>(ButtonOf(hit));
    m_DragTarget = Ref<Component>(DragHandlerOf(hit));
    // A button that is not interactable is disarmed but still absorbs the press; nothing behind it
    // is tried.
    if (Button* b = m_Armed.get()) {
        if (b->interactable())
            b->SetPressed(true);
        else
            m_Armed.Reset();
    }
}

void UIEventSystem::PointerMove(World&, Vec2 px) {
    if (!m_Down) {
        m_LastPos = px;
        return;
    }
    // Built before m_LastPos moves on, or the delta would be zero.
    PointerEventData e{px, m_PressPos, px - m_LastPos};
    m_LastPos = px;
    // Distance is measured from the press, not per move: with the default 12, moves of 8 and then
    // 5 pixels the same way start the drag at 13. That first event's delta is only 5, and it goes
    // to both OnBeginDrag and OnDrag.
    if (!m_Dragging && m_DragTarget && (px - m_PressPos).Length() >= m_DragThreshold) {
        m_Dragging = true;
        // A drag takes the pointer from the button under it.
        if (Button* b = m_Armed.get()) b->SetPressed(false);
        m_Armed.Reset();
        if (auto* h = dynamic_cast<IDragHandler*>(m_DragTarget.get())) h->OnBeginDrag(e);
    }
    if (m_Dragging)
        if (auto* h = dynamic_cast<IDragHandler*>(m_DragTarget.get())) h->OnDrag(e);
}

void UIEventSystem::PointerUp(World& world, Vec2 px) {
    if (!m_Down) return;
    // Travel not yet reported may still cross the threshold and turn this release into the end of
    // a drag.
    if (px != m_LastPos) PointerMove(world, px);
    // Cleared before the callbacks, so a PointerUp made from inside one returns at once.
    m_Down = false;
    PointerEventData e{px, m_PressPos, {0, 0}};
    if (m_Dragging) {
        m_Dragging = false;
        if (auto* h = dynamic_cast<IDragHandler*>(m_DragTarget.get())) h->OnEndDrag(e);
    }
    m_DragTarget.Reset();
    Ref<Button> armed = m_Armed;
    m_Armed.Reset();
    Button* b = armed.get();
    if (!b) return;
    b->SetPressed(false);
    // The layout may have changed since the press, so the hit is tested afresh.
    auto& layout = world.System<UILayoutSystem>();
    layout.Refresh(world);
    if (ButtonOf(layout.Raycast(px)) == b) b->Click();
}

bool UIEventSystem::ClickAt(World& world, Vec2 px) {
    auto& layout = world.System<UILayoutSystem>();
    layout.Refresh(world);
    Button* target = ButtonOf(layout.Raycast(px));
    // Judged before the press, because the click's own listeners may change the button.
    bool clickable = target && target->interactable() && target->isActiveAndEnabled();
    PointerDown(world, px);
    PointerUp(world, px);
    return clickable;
}

bool UIEventSystem::IsPointerOverUI(World& world, Vec2 px) {
    auto& layout = world.System<UILayoutSystem>();
    layout.Refresh(world);
    return layout.Raycast(px) != nullptr;
}

}  // namespace engine
