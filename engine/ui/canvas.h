// A canvas is the root of a UI tree drawn over the world. Canvases draw in order of sortingOrder (ties in
// scene order); a canvas nested in another is sorted on its own, so a panel can lift itself above the rest.
// The scaler maps a portrait reference resolution onto the screen: a scale of exp(lerp(log(w/refW),
// log(h/refH), match)), so match 0 keeps the width, 1 keeps the height.
#pragma once
#include "engine/component.h"
#include "engine/layout_version.h"
#include "engine/math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vec2 r) {
        LayoutVersion::Bump();
        m_ReferenceResolution = r;
    }
    // 0 matches the width, 1 the height, in between blends them.
    float matchWidthOrHeight() const { return m_Match; }
    void SetMatchWidthOrHeight(float m) {
        LayoutVersion::Bump();
        m_Match = m;
    }
    float ScaleFor(float screenW, float screenH) const;

private:
    Vec2 m_ReferenceResolution{1080, 1920};
    float m_Match = 0.5f;
};

class Canvas : public Component {
public:
    // Brings up the UI's layout pass and pointer in this world.
    void Awake() override;
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) {
        LayoutVersion::Bump();
        m_SortingOrder = order;
    }

    // --- computed by the layout pass ---
    // Pixels per canvas unit (from the root canvas's scaler).
    float scaleFactor() const { return m_ScaleFactor; }
    // The root canvas's size in canvas units (the screen divided by the scale factor).
    Vec2 size() const { return m_Size; }
    bool isRootCanvas() const { return m_IsRoot; }
    // The canvas at the top of this one's UI tree (itself when it is a root).
    Canvas* rootCanvas();

    // A screen pixel (top-left origin) in canvas-local units: origin at the canvas centre, y up.
    Vec2 ScreenToCanvasLocal(Vec2 screenPx) const;
    Vec2 CanvasLocalToScreen(Vec2 local) const;

    void SetComputed(float scale, Vec2 size, bool isRoot, float screenHeight) {
        m_ScaleFactor = scale;
        m_Size = size;
        m_IsRoot = isRoot;
        m_ScreenHeight = screenHeight;
    }

private:
    int m_SortingOrder = 0;
    float m_ScaleFactor = 1;
    Vec2 m_Size{540, 960};
    float m_ScreenHeight = 960;
    bool m_IsRoot = true;
};

}  // namespace engine
