/*
 * Numbers the sorting layers by name and collects the sprites to draw in back-to-front order. The
 * layer names sit in one table shared by the whole program, and a layer's id is its index there.
 */
#include "engine/sprite_renderer.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> s_Names{"Default"};
    return s_Names;
}
}  // namespace

int SpriteRenderer::LayerId(const std::string& name) {
    auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    // Ids follow first use, not the alphabet: the first new name gets 1, the next 2, and a later
    // layer draws over an earlier one.
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

const std::string& SpriteRenderer::LayerName(int id) {
    // A static string, so that an id out of range can still return a reference.
    static const std::string s_Unknown;
    auto& names = LayerNames();
    return id >= 0 && id < static_cast<int>(names.size()) ? names[id] : s_Unknown;
}

std::vector<SpriteRenderer*> SortedSprites(const World& world) {
    std::vector<SpriteRenderer*> out;
    SortedSprites(world, out);
    return out;
}

void SortedSprites(const World& world, std::vector<SpriteRenderer*>& out) {
    out.clear();
    // Every frame: the objects' remembered look-ups rather than a fresh list per object.
    for (const auto& go : world.objects()) {
        if (go->isDestroyed() || !go->activeInHierarchy()) continue;
        for (SpriteRenderer* s : *go->GetComponentsCached<SpriteRenderer>())
            if (s->enabled()) out.push_back(s);
    }
    // Stable: equal layer and order keep creation order, so later objects draw on top.
    std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        // Order counts only within a layer: layer 0 with order 9 is drawn before layer 1 with
        // order 0.
        if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
        return a->sortingOrder() < b->sortingOrder();
    });
}

}  // namespace engine
