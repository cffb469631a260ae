/*
 * Drives the cover from ShowClip to Finish. ShowClip sets the centre and the starting radius, or a
 * transparent full cover for the fade, and Update then runs two phases: closing until the screen
 * is covered, one call of the stored action, and opening until Finish closes the panel. UpdateFade
 * follows the same order with alpha in place of the radius. Without a material the action still
 * runs and the panel closes in the next Update.
 */
#include "ui/ui_clip_image.h"

#include <algorithm>
#include <limits>

#include "assets/motion_mgr.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/world.h"
#include "ui/ui_mgr.h"

namespace {

// The clamp keeps a long frame from overshooting: with dt = 0.5 the closing step asks for t = 2
// and lands exactly on the end value.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

}  // namespace

void UIClipImage::Awake() {
    auto shader = engine::Shader::Find(SHADER_NAME);
    // Leaves m_Material null, which ShowClip and Update take as the sign that nothing can be
    // drawn.
    if (!shader) return;
    m_Material = std::make_shared<engine::Material>(shader);
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetMaterial(m_Material);
    m_MaxValue = static_cast<float>(engine::Screen::height());
}

void UIClipImage::ShowClip(engine::RectTransform* target, engine::Vec3 offset, std::function<void()> callback) {
    m_Action = std::move(callback);
    m_IsShowing = true;
    m_IsInPhaseOne = true;
    m_Uncovered = false;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetRaycastTarget(true);
    if (!m_Material) return;  // Update finishes at once

    engine::World& world = gameObject()->world();
    // The panel was attached this frame: place its rectangles before reading them.
    world.System<engine::UILayoutSystem>().Refresh(world);
    engine::Vec2 screenPoint{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
    if (target) {
        target->GetScreenCorners(m_Corners);
        // Bottom-left, top-left, top-right, bottom-right.
        screenPoint = {m_Corners[0].x + (m_Corners[3].x - m_Corners[0].x) / 2,
                       m_Corners[0].y + (m_Corners[1].y - m_Corners[0].y) / 2};
    }
    engine::Vec2 local = screenPoint;
    engine::GameObject* root = world.Find(UIMgr::UI_ROOT_NAME);
    if (auto* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr)
        local = canvas->ScreenToCanvasLocal(screenPoint);
    m_Center = {local.x, local.y, 0, 0};
    // Measured from the centre to the farthest corner: on a 1080 by 1920 screen with the centre in
    // the middle it is about 1101, so the screen is uncovered well before the circle reaches 1920.
    m_UncoverRadius = 0;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    for (engine::Vec2 corner : {engine::Vec2{0, 0}, engine::Vec2{w, 0}, engine::Vec2{0, h}, engine::Vec2{w, h}})
        m_UncoverRadius = std::max(m_UncoverRadius, (corner - screenPoint).Length());
    m_Material->SetVector("_Center", m_Center);
    m_Material->SetVector("_Offset", {offset.x, offset.y, offset.z, 0});
    m_Current = m_MaxValue;
    m_IsFading = MotionMgr::Instance()->IsReducedMotion();
    if (m_IsFading) {
        // The whole cover, its colour faded in: a closed circle draws it everywhere.
        m_FadeTime = 0;
        m_Current = 0;
        // Kept because SetCoverAlpha scales this colour's own alpha: a cover of alpha 0.8 is drawn
        // at 0.4 halfway through the fade.
        if (auto* image = gameObject()->GetComponent<engine::Image>()) m_CoverColor = image->color();
        SetCoverAlpha(0);
    }
    m_Material->SetFloat("_Silder", m_Current);
}

void UIClipImage::SetCoverAlpha(float alpha) {
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) return;
    engine::Color c = m_CoverColor;
    c.a *= std::clamp(alpha, 0.f, 1.f);
    image->SetColor(c);
}

void UIClipImage::UpdateFade(float dt) {
    m_FadeTime += dt;
    if (m_IsInPhaseOne) {
        SetCoverAlpha(m_FadeTime / FADE_TIME);
        if (m_FadeTime < FADE_TIME) return;
        m_IsInPhaseOne = false;
        // Restarts the clock so that the second half begins fully covered, whatever time the first
        // half ran over.
        m_FadeTime = 0;
        auto action = std::move(m_Action);
        m_Action = nullptr;
        if (action) action();
        return;
    }
    SetCoverAlpha(1 - m_FadeTime / FADE_TIME);
    if (m_FadeTime >= FADE_TIME) Finish();
}

float UIClipImage::StillFor() const { return m_IsShowing ? 0.f : std::numeric_limits<float>::infinity(); }

void UIClipImage::Update() {
    if (!m_IsShowing) return;
    if (!m_Material) {
        // Nothing to draw: switch screens and go, rather than leave the caller waiting forever.
        auto action = std::move(m_Action);
        // Cleared before the call, so the action cannot run a second time.
        m_Action = nullptr;
        m_IsInPhaseOne = false;
        // The action may destroy this component, so Finish runs only if the reference still holds.
        engine::Ref<UIClipImage> alive = this;
        if (action) action();
        if (alive) Finish();
        return;
    }
    float dt = gameObject()->world().deltaTime();
    if (m_IsFading) {
        UpdateFade(dt);
        return;
    }
    if (m_IsInPhaseOne) {
        if (m_Current > 0) {
            // Each frame takes off a share of what is left, so the circle slows as it closes. At
            // 60 frames a second about 93% remains per frame, and 1920 falls below 10 in roughly
            // 1.3 s.
            m_Current = Lerp(m_Current, 0, 4 * dt);
            m_Material->SetFloat("_Silder", m_Current);
        }
        if (m_Current < COVERED_RADIUS) {
            m_IsInPhaseOne = false;
            auto action = std::move(m_Action);
            m_Action = nullptr;
            if (action) action();
        }
        return;
    }
    // The steps shrink towards the target without reaching it, so it lies beyond m_MaxValue;
    // otherwise the test that ends the wipe might never pass.
    float target = 1.2f * m_MaxValue;
    if (m_Current < target) {
        m_Current = Lerp(m_Current, target, dt);
        m_Material->SetFloat("_Silder", m_Current);
    }
    if (m_Current >= m_UncoverRadius) MarkUncovered();
    if (m_Current > m_MaxValue) Finish();
}

void UIClipImage::MarkUncovered() {
    if (m_Uncovered) return;
    m_Uncovered = true;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetRaycastTarget(false);
}

void UIClipImage::Finish() {
    // Needed for the fade, which never tests the radius, and for a centre so near a corner that
    // m_UncoverRadius exceeds m_MaxValue.
    MarkUncovered();
    m_IsShowing = false;
    UIMgr::Instance()->ClosePanel(UIId::UIClipPanel);
}
