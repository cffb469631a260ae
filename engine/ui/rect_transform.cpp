/*
 * Edits an element's rectangle through its pivot and converts points between its local frame and
 * the screen. Only anchors, offsets and pivot are stored; position and size are derived from them,
 * so each setter rewrites the offsets. The setters bump LayoutVersion, which makes the next
 * UILayoutSystem refresh recompute the rectangles. The conversions read the rectangles stored by
 * SetComputed, so they are only as fresh as the last layout.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/canvas.h"

namespace engine {

void RectTransform::SetPivot(Vec2 p) {
    LayoutVersion::Bump();
    // Read with the old pivot, then reapplied with the new one. With offsets -50 to 50, moving the
    // pivot from 0.5 to 0 keeps position 0 and gives offsets 0 to 100.
    Vec2 pos = anchoredPosition();
    m_Pivot = p;
    SetAnchoredPosition(pos);
}

Vec2 RectTransform::anchoredPosition() const {
    Vec2 size = sizeDelta();
    return {m_OffsetMin.x + size.x * m_Pivot.x, m_OffsetMin.y + size.y * m_Pivot.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    LayoutVersion::Bump();
    Vec2 size = sizeDelta();
    m_OffsetMin = {p.x - size.x * m_Pivot.x, p.y - size.y * m_Pivot.y};
    m_OffsetMax = m_OffsetMin + size;
}

void RectTransform::SetSizeDelta(Vec2 s) {
    LayoutVersion::Bump();
    Vec2 pos = anchoredPosition();
    m_OffsetMin = {pos.x - s.x * m_Pivot.x, pos.y - s.y * m_Pivot.y};
    m_OffsetMax = m_OffsetMin + s;
}

void RectTransform::Stretch() {
    LayoutVersion::Bump();
    m_AnchorMin = {0, 0};
    m_AnchorMax = {1, 1};
    m_OffsetMin = m_OffsetMax = {0, 0};
}

void RectTransform::Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
    LayoutVersion::Bump();
    m_AnchorMin = m_AnchorMax = anchor;
    m_Pivot = pivot;
    // SetAnchoredPosition takes the size from the offsets, so they must span it first.
    m_OffsetMin = {0, 0};
    m_OffsetMax = size;
    SetAnchoredPosition(pos);
}

void RectTransform::SetComputed(Rect canvasRect, Rect screenRect, float renderScale, Canvas* canvas) {
    m_CanvasRect = canvasRect;
    m_ScreenRect = screenRect;
    m_RenderScale = renderScale;
    m_Canvas = Ref<Canvas>(canvas);
}

Canvas* RectTransform::canvas() const { return m_Canvas.get(); }

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    const Rect& r = m_ScreenRect;
    out[0] = {r.x, r.y + r.h};
    out[1] = {r.x, r.y};
    out[2] = {r.x + r.w, r.y};
    out[3] = {r.x + r.w, r.y + r.h};
}

Vec2 RectTransform::ScreenPointToLocal(Vec2 px) const {
    const Rect& r = m_ScreenRect;
    float unit = m_CanvasRect.w > 0 ? r.w / m_CanvasRect.w : (m_Canvas ? m_Canvas->scaleFactor() : 1.f);
    if (unit <= 0) unit = 1;
    // Screen y runs down and pivot y runs up, hence 1 - y.
    Vec2 pivotPx{r.x + r.w * m_Pivot.x, r.y + r.h * (1 - m_Pivot.y)};
    return {(px.x - pivotPx.x) / unit, (pivotPx.y - px.y) / unit};
}

Vec2 RectTransform::LocalToScreenPoint(Vec2 local) const {
    const Rect& r = m_ScreenRect;
    float unit = m_CanvasRect.w > 0 ? r.w / m_CanvasRect.w : (m_Canvas ? m_Canvas->scaleFactor() : 1.f);
    Vec2 pivotPx{r.x + r.w * m_Pivot.x, r.y + r.h * (1 - m_Pivot.y)};
    return {pivotPx.x + local.x * unit, pivotPx.y - local.y * unit};
}

}  // namespace engine
