#include "board/door.h"

#include <limits>

#include "assets/motion_mgr.h"
#include "board/grid.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "frame/log.h"

void Door::FindParts() {
    if (!m_Animator) m_Animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (!m_GreenSide) {
        if (engine::Transform* side = transform().Find(GREEN_SIDE_NAME))
            m_GreenSide = side->gameObject().GetComponent<engine::SpriteRenderer>();
    }
}

void Door::Start() {
    FindParts();
    engine::SpriteRenderer* side = m_GreenSide.get();
    // The glow pulses forever; with reduced motion the side stays its plain green.
    if (!side || MotionMgr::Instance()->IsReducedMotion()) return;
    auto glow = engine::Sequence(*this);
    glow->Append(engine::DOColor(*side, m_EndColor, GLOW_STEP_TIME));
    glow->Append(engine::DOColor(*side, engine::Color{0, 1, 0, 1}, GLOW_STEP_TIME));
    glow->SetLoops(-1, engine::LoopType::Restart);
    // The pulse is slow: shown in steps it looks the same, and a board at rest is drawn only at each step.
    glow->SetStepTime(GLOW_FRAME_TIME);
}

void Door::ShowOpenAnim() {
    if (m_IsOpen) return;
    m_IsOpen = true;
    FindParts();
    if (engine::Animator* anim = m_Animator.get()) anim->SetBool(m_Open, true);
}

void Door::ShowCloseAnim() {
    if (!m_IsOpen) return;
    m_IsOpen = false;
    FindParts();
    if (engine::Animator* anim = m_Animator.get()) anim->SetBool(m_Open, false);
}

float Door::StillFor() const {
    return m_IsOpen ? std::max(0.f, m_OpenMaxTime - m_OpenTime) : std::numeric_limits<float>::infinity();
}

void Door::Update() {
    if (!m_IsOpen) return;
    m_OpenTime += world().deltaTime();
    if (m_OpenTime > m_OpenMaxTime) {
        m_OpenTime = 0;
        ShowCloseAnim();
    }
}

void Door::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    FilledObjBase* piece = go ? go->GetComponent<FilledObjBase>() : nullptr;
    if (!piece || piece == this) return;
    // Only a piece that the fall sends through this door enters it; pick-ups and neighbours never do.
    if (!piece->doorBound()) return;
    // The door only glows open; the board swallows the piece and tells whoever plays it.
    m_OpenTime = 0;
    ShowOpenAnim();
    if (Grid* board = grid())
        board->OnFilledObjEnterDoor(piece, curGridItem());
    else
        GameFrame::Log::w("A door with no board cannot swallow what reaches it");
}
