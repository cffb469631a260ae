/*
 * Computes the screen rectangles of the UI and the order in which its graphics are drawn and hit.
 * Refresh walks down from the parentless objects; each enabled canvas opens a batch that collects
 * the graphics below it. The batches are then sorted and flattened into the draw list that the
 * raycasts read backwards. The walk is skipped while LayoutVersion and the screen size are
 * unchanged. Raycasts do not refresh, so callers must do so first.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <limits>

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

Vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Graphics sharing one canvas, which are sorted as a block. sceneOrder is the order in which the
// walk met the canvas.
struct CanvasBatch {
    Canvas* canvas;
    Canvas* root;
    int sceneOrder;
    std::vector<Graphic*> graphics;
};

struct LayoutWalk {
    float screenW, screenH;
    // Visits refer to a batch by index, because adding a nested canvas can reallocate the vector.
    std::vector<CanvasBatch> batches;
    int order = 0;

    // `rect` is the parent's rectangle in root-canvas units (bottom-left origin), `unit` pixels per unit.
    void Visit(GameObject& go, Rect parent, float unit, float scale, size_t batch) {
        // An object without a RectTransform passes its parent's rectangle and scale straight
        // through.
        Rect r = parent;
        float localScale = scale;
        if (auto* rt = go.GetComponent<RectTransform>()) {
            Vec2 amin = rt->anchorMin(), amax = rt->anchorMax();
            // Only the offsets need the scale, as the parent rectangle already includes it. A
            // parent 1000 wide with anchors at 0.5 and offsets -50 to 50 gives 450 to 550 at scale
            // 1.
            float x0 = parent.x + parent.w * amin.x + rt->offsetMin().x * scale;
            float y0 = parent.y + parent.h * amin.y + rt->offsetMin().y * scale;
            float x1 = parent.x + parent.w * amax.x + rt->offsetMax().x * scale;
            float y1 = parent.y + parent.h * amax.y + rt->offsetMax().y * scale;
            Vec2 s = go.transform().localScale();
            Vec2 pv = rt->pivot();
            float w = (x1 - x0) * s.x, h = (y1 - y0) * s.y;
            // The pivot point stays put while the size scales about it: 450 to 550 with pivot 0.5
            // and scale 2 becomes 400 to 600.
            float px = x0 + (x1 - x0) * pv.x, py = y0 + (y1 - y0) * pv.y;
            r = {px - w * pv.x, py - h * pv.y, w, h};
            // One factor serves both axes below here, so under an uneven scale the larger one
            // applies to the children's offsets.
            localScale = scale * std::max(std::abs(s.x), std::abs(s.y));
            // The flip to y down uses the top edge: on a screen 1080 high with unit 2, y 100 and
            // height 50 give a top of 780.
            Rect screen{r.x * unit, screenH - (r.y + r.h) * unit, r.w * unit, r.h * unit};
            rt->SetComputed(r, screen, localScale, batches[batch].canvas);
            // Runs once this rectangle is known and before the children are visited, so what a
            // controller moves takes effect in the same pass.
            for (ILayoutController* lc : *go.GetComponentsCached<ILayoutController>())
                if (auto* c = dynamic_cast<Component*>(lc); c && c->isActiveAndEnabled()) lc->LayoutChildren(*rt);
        }
        Rect screen{r.x * unit, screenH - (r.y + r.h) * unit, r.w * unit, r.h * unit};
        for (Graphic* g : *go.GetComponentsCached<Graphic>()) {
            g->SetComputed(screen, unit * localScale);
            // A disabled graphic still gets its rectangle but is neither drawn nor hit.
            if (g->enabled()) batches[batch].graphics.push_back(g);
        }
        VisitChildren(go, r, unit, localScale, batch);
    }

    // A child stays in its parent's batch unless it carries a canvas of its own.
    void VisitChildren(GameObject& go, Rect r, float unit, float scale, size_t batch) {
        for (Transform* ch : go.transform().children()) {
            GameObject& child = ch->gameObject();
            // activeSelf is enough, since the walk never enters an inactive parent.
            if (child.isDestroyed() || !child.activeSelf()) continue;
            size_t b = batch;
            // A disabled nested canvas opens no batch; its graphics stay with the parent's.
            if (auto* nested = child.GetComponent<Canvas>(); nested && nested->enabled()) {
                nested->SetComputed(unit, batches[batch].root->size(), false, screenH);
                batches.push_back({nested, batches[batch].root, order++, {}});
                b = batches.size() - 1;
            }
            Visit(child, r, unit, scale, b);
        }
    }

    void Root(GameObject& go) {
        if (go.isDestroyed() || !go.activeSelf()) return;
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled()) {
            // Without a scaler one canvas unit is one pixel; with unit 2, a screen 1920 wide is
            // 960 units.
            float unit = 1;
            if (auto* scaler = go.GetComponent<CanvasScaler>()) unit = scaler->ScaleFor(screenW, screenH);
            Vec2 size{screenW / unit, screenH / unit};
            c->SetComputed(unit, size, true, screenH);
            batches.push_back({c, c, order++, {}});
            // The root canvas's own rectangle is the screen, whatever its RectTransform says.
            Rect full{0, 0, size.x, size.y};
            if (auto* rt = go.GetComponent<RectTransform>()) rt->SetComputed(full, {0, 0, screenW, screenH}, 1, c);
            for (Graphic* g : go.GetComponents<Graphic>()) {
                g->SetComputed({0, 0, screenW, screenH}, unit);
                if (g->enabled()) batches.back().graphics.push_back(g);
            }
            VisitChildren(go, full, unit, 1, batches.size() - 1);
            return;
        }
        // A root canvas may sit below plain objects, so the search goes on down until one is
        // found.
        for (Transform* ch : go.transform().children()) Root(ch->gameObject());
    }
};

}  // namespace

void UILayoutSystem::Step(World& world, float) { Refresh(world); }

float UILayoutSystem::StillFor(const World& /*world*/) const {
    Vec2 screen = ScreenSize();
    bool same = m_LaidOut && m_Version == LayoutVersion::current() && m_Screen.x == screen.x && m_Screen.y == screen.y;
    return same ? std::numeric_limits<float>::infinity() : 0.f;
}

void UILayoutSystem::Refresh(World& world) {
    Vec2 screen = ScreenSize();
    // Nothing the layout reads has changed: the rectangles and the draw list still hold.
    if (m_LaidOut && m_Version == LayoutVersion::current() && m_Screen.x == screen.x && m_Screen.y == screen.y) return;
    LayoutWalk walk{screen.x, screen.y, {}};
    for (auto& go : world.objects())
        if (!go->transform().parent()) walk.Root(*go);
    // Nested canvases compete with root canvases here, so a nested one can be drawn apart from its
    // parent.
    std::stable_sort(walk.batches.begin(), walk.batches.end(), [](const CanvasBatch& a, const CanvasBatch& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        return a.sceneOrder < b.sceneOrder;
    });
    m_DrawList.clear();
    for (auto& b : walk.batches)
        for (Graphic* g : b.graphics)
            m_DrawList.push_back({Ref<Graphic>(g), Ref<Canvas>(b.canvas), Ref<Canvas>(b.root)});
    // Taken after the walk: what the layout itself moved (a page list placing its pages) is laid out.
    m_LaidOut = true;
    m_Version = LayoutVersion::current();
    m_Screen = screen;
}

Graphic* UILayoutSystem::Raycast(Vec2 px) const {
    for (auto it = m_DrawList.rbegin(); it != m_DrawList.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // Checked again at hit time, because a graphic may have been disabled or destroyed since
        // the list was built.
        if (g && g->raycastTarget() && g->isActiveAndEnabled() && g->screenRect().Contains(px)) return g;
    }
    return nullptr;
}

std::vector<Graphic*> UILayoutSystem::RaycastAll(Vec2 px) const {
    std::vector<Graphic*> out;
    for (auto it = m_DrawList.rbegin(); it != m_DrawList.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (g && g->raycastTarget() && g->isActiveAndEnabled() && g->screenRect().Contains(px)) out.push_back(g);
    }
    return out;
}

}  // namespace engine
