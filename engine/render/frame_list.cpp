#include "engine/render/frame_list.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/rigid_sprite_group.h"
#include "engine/screen.h"
#include "engine/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "engine/world.h"

namespace engine {

int QuarterTurns(float angleDeg) {
    float q = angleDeg / 90.f;
    float k = std::round(q);
    if (std::abs(q - k) * 90.f > 0.01f) return -1;
    return ((static_cast<int>(k) % 4) + 4) % 4;
}

int PictureSize(float px) {
    int n = std::max(1, static_cast<int>(std::lround(px)));
    return n <= 48 ? n : (n + 2) / 4 * 4;
}

float FrameGroup::LayerScale() const { return std::max(2.f, 2 * std::round(unitPx / 2)) / unitPx; }

bool GroupLayer::Build(const FrameSprite* first, const FrameSprite* last, const FrameGroup& g, int frameW, int frameH) {
    const float k = g.LayerScale();
    // Screen offsets from the group's origin, turned back into the group's own upright frame: the
    // inverse of what the turned copy does, so that it puts every sprite back where it was.
    const float a = g.angle * DEG2RAD, c = std::cos(a), s = std::sin(a);
    auto local = [&](Vec2 p) {
        Vec2 o = p - g.origin;
        return Vec2{o.x * c - o.y * s, o.x * s + o.y * c} * k;
    };
    places.clear();
    places.reserve(last - first);
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const FrameSprite* d = first; d != last; ++d) {
        Place p{d->size * k, 0, 0, 0, 0};
        p.w = PictureSize(std::abs(p.size.x)), p.h = PictureSize(std::abs(p.size.y));
        if (QuarterTurns(d->angle - g.angle) % 2) std::swap(p.w, p.h);
        Vec2 l = local(d->center);
        // Halves round the same way on both sides of the origin, so that a row of cells keeps even gaps.
        p.x = static_cast<int>(std::floor(l.x - p.w / 2.f + 0.5f)),
        p.y = static_cast<int>(std::floor(l.y - p.h / 2.f + 0.5f));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x + p.w), y1 = std::max(y1, p.y + p.h);
        places.push_back(p);
    }
    width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) return false;
    if (static_cast<int64_t>(width) * height > int64_t{4} * frameW * frameH) return false;
    for (Place& p : places) p.x -= x0, p.y -= y0;
    scale = k;
    // The layer's middle, back in screen space.
    const float mx = (x0 + width / 2.f) / k, my = (y0 + height / 2.f) / k;
    centre = g.origin + Vec2{mx * c + my * s, -mx * s + my * c};
    return true;
}

namespace {

// Clips carry no pictures of their own: a state is shown by the picture named after it, where there
// is one. Written into `out`, whose storage is kept from frame to frame (`variant` is room to spare).
void SpriteOfState(const SpriteRenderer& s, const std::function<bool(const std::string&)>& hasPicture, std::string& out,
                   std::string& variant) {
    const Animator* anim = s.gameObject()->GetComponent<Animator>();
    if (!anim || anim->currentState().empty()) {
        out.assign(s.sprite());
        return;
    }
    variant.assign(s.sprite());
    variant += '_';
    for (unsigned char c : anim->currentState()) variant += static_cast<char>(std::tolower(c));
    out.assign(hasPicture && hasPicture(variant) ? variant : s.sprite());
}

// The transform of the group that a sprite at screen angle `angle` turns with: the nearest group
// about it, if the sprite stands square to it. `turned` tells whether the group stands at an angle
// other than a quarter turn (and its sprites are then drawn as one).
const Transform* GroupOf(const Transform& t, float angle, float camRot, bool& turned) {
    for (const Transform* p = &t; p; p = p->parent()) {
        auto* g = p->gameObject().GetComponent<RigidSpriteGroup>();
        if (!g || !g->enabled()) continue;
        float groupAngle = p->rotation() - camRot;
        turned = QuarterTurns(groupAngle) < 0;
        if (QuarterTurns(angle - groupAngle) < 0) return nullptr;
        // Stretched unevenly, its sprites' upright pictures would not add up to the turned group.
        Vec2 scale = p->lossyScale();
        if (std::abs(std::abs(scale.x) - std::abs(scale.y)) > 0.01f * std::abs(scale.x)) return nullptr;
        return p;
    }
    return nullptr;
}

}  // namespace

void FrameList::swap(FrameList& other) noexcept {
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(background, other.background);
    sprites.swap(other.sprites);
    groups.swap(other.groups);
    ui.swap(other.ui);
}

void FrameList::Collect(World& world, int w, int h, const std::function<bool(const std::string&)>& hasPicture,
                        bool groupsAsOne) {
    // Every entry is written over in place: the texts and ids of the list this one was two frames
    // ago keep their storage, so a frame like the last allocates nothing.
    width = w, height = h;
    groups.clear();
    size_t drawn = 0, items = 0;
    Camera* cam = Camera::main();
    background = cam ? cam->backgroundColor() : Color::Hex(0x2b2340);
    background.a = 1;
    if (cam) {
        float ppu = h / (2 * std::max(cam->orthographicSize(), 1e-4f));
        float camRot = cam->transform().rotation();
        // The groups met so far this frame, by transform; few (one board), so a short list.
        thread_local std::vector<const Transform*> groupOf;
        thread_local std::vector<SpriteRenderer*> renderers;
        thread_local std::string variant;
        groupOf.clear();
        SortedSprites(world, renderers);
        for (SpriteRenderer* s : renderers) {
            if (!s->isActiveAndEnabled()) continue;
            Transform& t = s->transform();
            Vec2 scale = t.lossyScale();
            if (drawn == sprites.size()) sprites.emplace_back();
            FrameSprite& d = sprites[drawn++];
            SpriteOfState(*s, hasPicture, d.id, variant);
            d.center = cam->WorldToScreenPoint(t.position());
            d.size = {s->size().x * scale.x * ppu, s->size().y * scale.y * ppu};
            d.angle = t.rotation() - camRot;
            d.tint = s->color();
            d.flipX = s->flipX();
            d.group = -1;
            bool turned = false;
            if (groupsAsOne && !d.id.empty())
                if (const Transform* g = GroupOf(t, d.angle, camRot, turned)) {
                    auto at = std::find(groupOf.begin(), groupOf.end(), g);
                    if (at == groupOf.end()) {
                        groupOf.push_back(g);
                        groups.push_back({cam->WorldToScreenPoint(g->position()), g->rotation() - camRot,
                                          ppu * std::abs(g->lossyScale().x), turned});
                        at = groupOf.end() - 1;
                    }
                    d.group = static_cast<int>(at - groupOf.begin());
                }
        }
    }
    sprites.resize(drawn);
    auto& layout = world.System<UILayoutSystem>();
    layout.Refresh(world);
    for (const UIDrawItem& item : layout.drawList()) {
        Graphic* g = item.graphic.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        Color c = g->color();
        if (auto* b = g->gameObject()->GetComponent<Button>()) {
            if (!b->interactable())
                c.a *= 0.5f;
            else if (b->pressed())
                c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
        }
        if (c.a <= 0) continue;
        auto* img = dynamic_cast<Image*>(g);
        auto* txt = img ? nullptr : dynamic_cast<Text*>(g);
        if (!img && (!txt || txt->text().empty())) continue;
        if (items == ui.size()) ui.emplace_back();
        FrameUIItem& u = ui[items++];
        u.rect = g->screenRect();
        u.color = c;
        u.pixelSize = 0;
        u.bold = false;
        u.align = TextAnchor::UpperLeft;
        u.center = {};
        u.radius = 0;
        if (img) {
            const auto& mat = img->material();
            if (mat && mat->shaderName() == "UI/UIClipImage") {
                Canvas* root = item.rootCanvas.get();
                Vec4 ctr = mat->GetVector("_Center");
                u.kind = FrameUIItem::Kind::CircleCover;
                u.content.clear();
                u.center = root ? root->CanvasLocalToScreen({ctr.x, ctr.y}) : Vec2{w / 2.f, h / 2.f};
                u.radius = mat->GetFloat("_Silder");
            } else if (img->sprite().empty()) {
                u.kind = FrameUIItem::Kind::Fill;
                u.content.clear();
            } else {
                u.kind = FrameUIItem::Kind::Sprite;
                u.content.assign(img->sprite());
            }
        } else {
            u.kind = FrameUIItem::Kind::Text;
            u.content.assign(txt->text());
            u.pixelSize = txt->fontSize() * g->pixelScale();
            u.bold = txt->bold();
            u.align = txt->alignment();
        }
    }
    ui.resize(items);
}

}  // namespace engine
