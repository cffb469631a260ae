// The UI's pointer: it turns the engine's mouse (and touches, which arrive as the first pointer) into
// presses, releases, clicks and drags of UI elements. A press goes to the top-most raycast target under
// the pointer; its nearest Button ancestor is armed, its nearest drag handler (a page list) may take
// over once the pointer has moved past the drag threshold, which disarms the button. A release over the
// same button clicks it.
#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace engine {

class Button;
class Graphic;

struct PointerEventData {
    Vec2 position;       // screen pixels, top-left origin
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // since the previous pointer event
};

// Implemented by components that follow a drag (a page list).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

class UIEventSystem : public FrameSystem {
public:
    static constexpr FramePhase PHASE = FramePhase::Input;
    // Reads the engine's mouse each frame.
    void Step(World& world, float dt) override;
    // Still while the pointer is up.
    float StillFor(const World& world) const override;

    // Direct pointer feed (the script harness, tests); each acts at once.
    void PointerDown(World& world, Vec2 screenPx);
    void PointerMove(World& world, Vec2 screenPx);
    void PointerUp(World& world, Vec2 screenPx);
    // A press and release at one pixel; returns whether a button was clicked.
    bool ClickAt(World& world, Vec2 screenPx);

    // Whether a raycast target of the UI is under the pixel (the game ignores board input there).
    bool IsPointerOverUI(World& world, Vec2 screenPx);
    bool pointerDown() const { return m_Down; }
    bool dragging() const { return m_Dragging; }
    float dragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float px) { m_DragThreshold = px; }

    // Whether the mouse was read from the engine's Input (off for worlds fed only directly).
    void SetReadEngineInput(bool on) { m_ReadInput = on; }

private:
    Button* ButtonOf(Graphic* g) const;
    Component* DragHandlerOf(Graphic* g) const;

    bool m_Down = false, m_Dragging = false, m_ReadInput = true, m_FromInput = false;
    Vec2 m_PressPos, m_LastPos;
    Ref<Button> m_Armed;
    Ref<Component> m_DragTarget;
    float m_DragThreshold = 12;
};

}  // namespace engine
