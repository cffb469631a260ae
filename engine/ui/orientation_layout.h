// Two placements for parts of a screen: the one they were built with, for a portrait screen, and
// another for a landscape one (wider than high). The component on a panel's root switches its parts
// between them whenever the screen turns, so one panel serves a phone held either way.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class OrientationLayout : public Component {
public:
    struct Placement {
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
        float scale = 1;
    };

    // `rt` keeps its present placement for portrait and takes this box (as RectTransform::Place) in
    // landscape, at `scale` (which also scales its text and children).
    void Landscape(RectTransform* rt, Vec2 anchor, Vec2 pos, Vec2 size, float scale = 1);
    // The same with the anchors spread (a box that stretches between two anchor points).
    void Landscape(RectTransform* rt, Placement landscape);

    static bool IsLandscape(int screenWidth, int screenHeight) { return screenWidth > screenHeight; }
    bool landscape() const { return m_Landscape; }
    // Applies the placements of the screen as it is now.
    void Apply();

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    // Changes only when the screen turns between portrait and landscape.
    float StillFor() const override;

private:
    struct Entry {
        Ref<RectTransform> rt;
        Placement portrait, landscape;
    };
    static Placement Of(const RectTransform& rt);
    static void Put(RectTransform& rt, const Placement& p);

    std::vector<Entry> m_Entries;
    bool m_Landscape = false;
    bool m_Applied = false;
};

}  // namespace engine
