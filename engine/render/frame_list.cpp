#include "engine/render/frame_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>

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

namespace {

// Clips carry no pictures of their own: a state is shown by the picture named after it, where there is one.
std::string SpriteOfState(const SpriteRenderer& s, const std::function<bool(const std::string&)>& hasPicture) {
    const Animator* anim = s.gameObject()->GetComponent<Animator>();
    if (!anim || anim->currentState().empty()) return s.sprite();
    std::string state = anim->currentState();
    std::transform(state.begin(), state.end(), state.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string variant = s.sprite() + "_" + state;
    return hasPicture && hasPicture(variant) ? variant : s.sprite();
}

// The transform of the turned group that a sprite at screen angle `angle` is drawn with: the nearest
// group about it that stands at an angle other than a quarter turn, if the sprite stands square to it.
const Transform* TurnedGroupOf(const Transform& t, float angle, float camRot) {
    for (const Transform* p = &t; p; p = p->parent()) {
        auto* g = p->gameObject().GetComponent<RigidSpriteGroup>();
        if (!g || !g->enabled()) continue;
        float groupAngle = p->rotation() - camRot;
        if (QuarterTurns(groupAngle) >= 0 || QuarterTurns(angle - groupAngle) < 0) return nullptr;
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

void FrameList::Collect(World& world, int w, int h, const std::function<bool(const std::string&)>& hasPicture, bool groupsAsOne) {
    width = w, height = h;
    sprites.clear(), groups.clear(), ui.clear();
    Camera* cam = Camera::main();
    background = cam ? cam->backgroundColor() : Color::Hex(0x2b2340);
    background.a = 1;
    if (cam) {
        float ppu = h / (2 * std::max(cam->orthographicSize(), 1e-4f));
        float camRot = cam->transform().rotation();
        // The groups met so far this frame, by transform; few (one board), so a short list.
        std::vector<const Transform*> groupOf;
        for (SpriteRenderer* s : SortedSprites(world)) {
            if (!s->isActiveAndEnabled()) continue;
            Transform& t = s->transform();
            Vec2 scale = t.lossyScale();
            FrameSprite d{SpriteOfState(*s, hasPicture), cam->WorldToScreenPoint(t.position()),
                          {s->size().x * scale.x * ppu, s->size().y * scale.y * ppu}, t.rotation() - camRot, s->color(), s->flipX(), -1};
            if (groupsAsOne && !d.id.empty())
                if (const Transform* g = TurnedGroupOf(t, d.angle, camRot)) {
                    auto at = std::find(groupOf.begin(), groupOf.end(), g);
                    if (at == groupOf.end()) {
                        groupOf.push_back(g);
                        groups.push_back({cam->WorldToScreenPoint(g->position()), g->rotation() - camRot, ppu * std::abs(g->lossyScale().x)});
                        at = groupOf.end() - 1;
                    }
                    d.group = static_cast<int>(at - groupOf.begin());
                }
            sprites.push_back(std::move(d));
        }
    }
    auto& layout = world.System<UILayoutSystem>();
    layout.Refresh(world);
    for (const UIDrawItem& item : layout.drawList()) {
        Graphic* g = item.graphic.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        Color c = g->color();
        if (auto* b = g->gameObject()->GetComponent<Button>()) {
            if (!b->interactable()) c.a *= 0.5f;
            else if (b->pressed()) c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
        }
        if (c.a <= 0) continue;
        FrameUIItem u;
        u.rect = g->screenRect();
        u.color = c;
        if (auto* img = dynamic_cast<Image*>(g)) {
            const auto& mat = img->material();
            if (mat && mat->shaderName() == "UI/UIClipImage") {
                Canvas* root = item.rootCanvas.get();
                Vec4 ctr = mat->GetVector("_Center");
                u.kind = FrameUIItem::Kind::CircleCover;
                u.center = root ? root->CanvasLocalToScreen({ctr.x, ctr.y}) : Vec2{w / 2.f, h / 2.f};
                u.radius = mat->GetFloat("_Silder");
            } else if (img->sprite().empty()) {
                u.kind = FrameUIItem::Kind::Fill;
            } else {
                u.kind = FrameUIItem::Kind::Sprite;
                u.content = img->sprite();
            }
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            if (txt->text().empty()) continue;
            u.kind = FrameUIItem::Kind::Text;
            u.content = txt->text();
            u.pixelSize = txt->fontSize() * g->pixelScale();
            u.bold = txt->bold();
            u.align = txt->alignment();
        } else {
            continue;
        }
        ui.push_back(std::move(u));
    }
}

}  // namespace engine
