/*
 * Slides the hero, sounds its landing and switches its smile through one animator flag; without an
 * animator the smile calls do nothing.
 */
#include "board/player_controller.h"

#include "assets/audio_mgr.h"
#include "board/define.h"
#include "board/grid_item.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "frame/delay_extensions.h"

void PlayerController::Start() { FindAnim(); }

engine::Animator* PlayerController::anim() const { return m_Anim.get(); }

engine::Animator* PlayerController::FindAnim() {
    // Searched again while none is held, so a smile asked for before Start can still find it.
    if (!m_Anim) m_Anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
    return m_Anim.get();
}

void PlayerController::MoveTo(GridItem* cell) {
    m_MoveTween = SlideTo(cell, [](float duration) {
        if (duration > HIT_MIN_TIME) AudioMgr::Instance()->PlaySound(Define::SOUND_HIT);
    });
}

void PlayerController::StopMove(GridItem* cell) { StopStoredMove(cell); }

void PlayerController::PlaySmileAnim() {
    if (engine::Animator* a = FindAnim()) a->SetBool(m_Smile, true);
}

void PlayerController::PlayIdleAnim() {
    if (engine::Animator* a = FindAnim()) a->SetBool(m_Smile, false);
}

void PlayerController::StartSmile() {
    // The pending return to idle must go first: a coin taken 0.6 s into a smile would otherwise
    // see it end 0.4 s later.
    engine::StopAllRoutines(this);
    PlaySmileAnim();
    GameFrame::DelayExtensions::CallWithDelay(this, SMILE_TIME, [this] { PlayIdleAnim(); });
}
