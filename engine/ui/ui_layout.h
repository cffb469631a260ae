// The UI layout pass: once a frame (in the UI layout phase) it computes every rectangle of every active
// canvas from the screen size, and lists the graphics in drawing order: canvases by sorting order (ties
// in scene order), inside a canvas parents before children and children in sibling order.
// Pointer hit testing walks that list backwards, so what is drawn on top is hit first.
#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace engine {

class Canvas;
class Graphic;

struct UIDrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;      // the canvas (root or nested) that sorts it
    Ref<Canvas> rootCanvas;  // the top of its UI tree (the frame of canvas-local coordinates)
};

class UILayoutSystem : public FrameSystem {
public:
    static constexpr FramePhase PHASE = FramePhase::UILayout;
    void Step(World& world, float dt) override;
    // Still while nothing the layout reads has changed since it last ran.
    float StillFor(const World& world) const override;

    // Lays out now (the pointer and the renderer call it so that new panels are placed at once).
    void Refresh(World& world);
    // Graphics in drawing order, as of the last Refresh.
    const std::vector<UIDrawItem>& drawList() const { return m_DrawList; }
    // Top-most raycast target under a screen pixel (top-left origin), or null.
    Graphic* Raycast(Vec2 screenPx) const;
    // Every raycast target under the pixel, top-most first.
    std::vector<Graphic*> RaycastAll(Vec2 screenPx) const;

private:
    std::vector<UIDrawItem> m_DrawList;
    bool m_LaidOut = false;
    unsigned long m_Version = 0;
    Vec2 m_Screen;
};

}  // namespace engine
