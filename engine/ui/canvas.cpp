/*
 * Converts between screen pixels and canvas units and works out the scale that links them. The
 * conversions read the scale, size and screen height last stored by SetComputed, so they hold only
 * as of that call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_layout.h"
#include "engine/world.h"

namespace engine {

// Blending logarithms makes halving and doubling cancel out. With a 1080x1920 reference and match
// 0.5, a 540x3840 screen gives -1 and 1, hence scale 1.
float CanvasScaler::ScaleFor(float w, float h) const {
    if (m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float m = std::clamp(m_Match, 0.f, 1.f);
    float lw = std::log2(w / m_ReferenceResolution.x), lh = std::log2(h / m_ReferenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

void Canvas::Awake() {
    world().System<UILayoutSystem>();
    world().System<UIEventSystem>();
}

Canvas* Canvas::rootCanvas() {
    // Keeps overwriting the result on the way up, so the topmost canvas wins.
    Canvas* top = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) top = c;
    return top;
}

Vec2 Canvas::ScreenToCanvasLocal(Vec2 px) const {
    float s = m_ScaleFactor > 0 ? m_ScaleFactor : 1;
    float screenW = m_Size.x * s;
    return {(px.x - screenW / 2) / s, (m_ScreenHeight / 2 - px.y) / s};
}

Vec2 Canvas::CanvasLocalToScreen(Vec2 local) const {
    float s = m_ScaleFactor > 0 ? m_ScaleFactor : 1;
    float screenW = m_Size.x * s;
    return {screenW / 2 + local.x * s, m_ScreenHeight / 2 - local.y * s};
}

}  // namespace engine
