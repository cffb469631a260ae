#include "assets/motion_mgr.h"

#include "engine/prefs.h"

void MotionMgr::Init() { m_IsReducedMotion = engine::PlayerPrefs::GetInt(REDUCED_MOTION_KEY, -1) > 0; }

void MotionMgr::EnableReducedMotion(bool enable) {
    m_IsReducedMotion = enable;
    engine::PlayerPrefs::SetInt(REDUCED_MOTION_KEY, enable ? 1 : -1);
}
