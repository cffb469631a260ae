/*
 * Alternates a coin between rest and a played clip through one animator bool. Update counts first
 * the start delay, then the interval, and calls StartAnim(true); the clip's end comes back through
 * OnAnimationEnd and lets the interval count resume. StillFor mirrors the branches of Update, so a
 * change to one belongs in the other.
 */
#include "board/coin_anim.h"

#include <limits>

#include "assets/motion_mgr.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/world.h"

void CoinAnim::OnEnable() {
    m_IsInit = true;
    m_Anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
    // Whole seconds: the integer draw leaves out its upper end, so the + 1 makes 5 possible beside
    // 3 and 4.
    m_MaxInterval = static_cast<float>(engine::Random::Range(MIN_INTERVAL, MAX_INTERVAL + 1));
    StartAnim(false);
    m_StartDelay = engine::Random::Range(0.f, MAX_START_DELAY);
}

void CoinAnim::OnDisable() { StartAnim(false); }

float CoinAnim::StillFor() const {
    if (!m_IsInit || MotionMgr::Instance()->IsReducedMotion()) return std::numeric_limits<float>::infinity();
    if (m_StartDelay < m_StartDelayMax) return std::max(0.f, m_StartDelayMax - m_StartDelay);
    return m_IsInIdle ? std::numeric_limits<float>::infinity() : std::max(0.f, m_MaxInterval - m_IntervalTime);
}

void CoinAnim::Update() {
    // The flourish comes back every few seconds; with reduced motion the coin rests.
    if (!m_IsInit || MotionMgr::Instance()->IsReducedMotion()) return;
    const float dt = world().deltaTime();
    if (m_StartDelay < m_StartDelayMax) {
        m_StartDelay += dt;
        if (m_StartDelay > m_StartDelayMax) StartAnim(true);
    } else if (!m_IsInIdle) {
        m_IntervalTime += dt;
        if (m_IntervalTime > m_MaxInterval) {
            m_IntervalTime = 0;
            StartAnim(true);
        }
    }
}

void CoinAnim::StartAnim(bool start) {
    // True while the clip plays, which holds the interval count in Update.
    m_IsInIdle = start;
    if (engine::Animator* anim = m_Anim.get()) anim->SetBool(m_StartAnim, start);
    if (start) m_IsPlayTimeEnd = false;
}

void CoinAnim::OnIdleEnd() { StartAnim(false); }

void CoinAnim::OnAnimationEnd(const std::string& clip) {
    if (clip == m_StartAnim) OnIdleEnd();
}
