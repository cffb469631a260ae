// The rectangle of a UI element, placed relative to its parent's rectangle by anchors and offsets.
//
// Units are canvas units (the canvas scaler turns them into pixels). Anchors are fractions of the parent
// rectangle, (0, 0) its bottom-left and (1, 1) its top-right; offsetMin/offsetMax move the bottom-left and
// top-right corners away from the anchors. anchoredPosition/sizeDelta are the same data seen from the
// pivot. The object's transform scale scales the rectangle (and everything under it) about the pivot; the
// transform's position is not used by UI. Computed rectangles are filled in by the UI layout pass.
#pragma once
#include "engine/component.h"
#include "engine/layout_version.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return m_AnchorMin; }
    Vec2 anchorMax() const { return m_AnchorMax; }
    Vec2 offsetMin() const { return m_OffsetMin; }
    Vec2 offsetMax() const { return m_OffsetMax; }
    Vec2 pivot() const { return m_Pivot; }
    void SetAnchorMin(Vec2 a) {
        LayoutVersion::Bump();
        m_AnchorMin = a;
    }
    void SetAnchorMax(Vec2 a) {
        LayoutVersion::Bump();
        m_AnchorMax = a;
    }
    void SetAnchors(Vec2 min, Vec2 max) {
        LayoutVersion::Bump();
        m_AnchorMin = min;
        m_AnchorMax = max;
    }
    void SetOffsetMin(Vec2 o) {
        LayoutVersion::Bump();
        m_OffsetMin = o;
    }
    void SetOffsetMax(Vec2 o) {
        LayoutVersion::Bump();
        m_OffsetMax = o;
    }
    // Keeps the anchored position: the rectangle turns about the new pivot.
    void SetPivot(Vec2 p);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return m_OffsetMax - m_OffsetMin; }
    void SetSizeDelta(Vec2 s);

    // Fills the parent: anchors (0, 0) to (1, 1), no offsets.
    void Stretch();
    // A fixed-size box whose pivot sits at `pos` from the anchor point `anchor` of the parent.
    void Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

    // --- computed by the layout pass ---
    // In the root canvas's units, origin at its bottom-left, y up; scale already applied.
    Rect canvasRect() const { return m_CanvasRect; }
    // In screen pixels, origin at the top-left of the screen, y down.
    Rect screenRect() const { return m_ScreenRect; }
    // Product of the transform scales down to here (text sizes follow it).
    float renderScale() const { return m_RenderScale; }
    Canvas* canvas() const;
    // The screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vec2 out[4]) const;
    Vec2 screenCenter() const { return {m_ScreenRect.x + m_ScreenRect.w / 2, m_ScreenRect.y + m_ScreenRect.h / 2}; }

    // A screen pixel in this rectangle's local frame: canvas units from the pivot, y up.
    Vec2 ScreenPointToLocal(Vec2 screenPx) const;
    Vec2 LocalToScreenPoint(Vec2 local) const;

    // Called by the layout pass.
    void SetComputed(Rect canvasRect, Rect screenRect, float renderScale, Canvas* canvas);

private:
    Vec2 m_AnchorMin{0.5f, 0.5f}, m_AnchorMax{0.5f, 0.5f};
    Vec2 m_OffsetMin{-50, -50}, m_OffsetMax{50, 50};
    Vec2 m_Pivot{0.5f, 0.5f};
    Rect m_CanvasRect, m_ScreenRect;
    float m_RenderScale = 1;
    Ref<Canvas> m_Canvas;
};

// A component that places its object's children itself (a page list, a row of dots). The layout pass
// calls it with the object's own rectangle before it lays out the children.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void LayoutChildren(RectTransform& self) = 0;
};

}  // namespace engine
