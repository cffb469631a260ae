// Something a canvas draws: a colour, whether it catches the pointer, and the rectangle the layout pass
// gave it (its own RectTransform's, or its parent's when the object has none).
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    // Only raycast targets are hit by the pointer.
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    // --- computed by the layout pass ---
    Rect screenRect() const { return m_ScreenRect; }
    // Pixels per canvas unit here, including transform scales (text sizes use it).
    float pixelScale() const { return m_PixelScale; }
    void SetComputed(Rect screenRect, float pixelScale) {
        m_ScreenRect = screenRect;
        m_PixelScale = pixelScale;
    }

private:
    Color m_Color{1, 1, 1, 1};
    bool m_RaycastTarget = true;
    Rect m_ScreenRect;
    float m_PixelScale = 1;
};

}  // namespace engine
