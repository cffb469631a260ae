/*
 * Records a portrait and a landscape placement for each registered part and writes the matching
 * one when the screen's orientation changes. Awake and Update both go through Apply, which does
 * nothing while the applied orientation still holds.
 */
#include "engine/ui/orientation_layout.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/screen.h"

namespace engine {

OrientationLayout::Placement OrientationLayout::Of(const RectTransform& rt) {
    float scale = rt.transform().localScale().x;
    return {rt.anchorMin(), rt.anchorMax(), rt.offsetMin(), rt.offsetMax(), scale};
}

void OrientationLayout::Put(RectTransform& rt, const Placement& p) {
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetOffsetMin(p.offsetMin);
    rt.SetOffsetMax(p.offsetMax);
    rt.transform().SetLocalScale(p.scale);
}

void OrientationLayout::Landscape(RectTransform* rt, Vec2 anchor, Vec2 pos, Vec2 size, float scale) {
    if (!rt) return;
    // Place() around the pivot, worked out as offsets from the anchor point.
    Vec2 pivot = rt->pivot();
    // Turns position and size into corner offsets: pivot 0.5, x 10 and width 100 give -40 to 60.
    Vec2 min{pos.x - size.x * pivot.x, pos.y - size.y * pivot.y};
    Landscape(rt, {anchor, anchor, min, {min.x + size.x, min.y + size.y}, scale});
}

void OrientationLayout::Landscape(RectTransform* rt, Placement landscape) {
    if (!rt) return;
    Placement portrait = Of(*rt);
    // A part registered again keeps its first portrait placement, because its present one may
    // already be the landscape box.
    for (Entry& e : m_Entries)
        if (e.rt.get() == rt) {
            e.landscape = landscape;
            return;
        }
    m_Entries.push_back({Ref<RectTransform>(rt), portrait, landscape});
    // Apply returns early while the orientation is unchanged, so a part added in landscape has to
    // be placed here.
    if (m_Applied && m_Landscape) Put(*rt, landscape);
}

float OrientationLayout::StillFor() const {
    bool landscape = IsLandscape(Screen::width(), Screen::height());
    return m_Applied && landscape == m_Landscape ? std::numeric_limits<float>::infinity() : 0.f;
}

void OrientationLayout::Apply() {
    bool landscape = IsLandscape(Screen::width(), Screen::height());
    if (m_Applied && landscape == m_Landscape) return;
    // The first Apply on a portrait screen writes nothing: the parts still stand as they were
    // built.
    if (m_Applied || landscape)
        for (Entry& e : m_Entries)
            if (RectTransform* rt = e.rt.get()) Put(*rt, landscape ? e.landscape : e.portrait);
    m_Landscape = landscape;
    m_Applied = true;
}

}  // namespace engine
