#include "assets/motion_mgr.h"

#include "engine/prefs.h"
#include "engine/system_settings.h"

void MotionMgr::Init() {
    // Until the player picks a side on the switch, the device's own setting decides.
    const int system = engine::SystemSettings::prefersReducedMotion() ? 1 : -1;
    m_IsReducedMotion = engine::PlayerPrefs::GetInt(REDUCED_MOTION_KEY, system) > 0;
}

void MotionMgr::EnableReducedMotion(bool enable) {
    m_IsReducedMotion = enable;
    engine::PlayerPrefs::SetInt(REDUCED_MOTION_KEY, enable ? 1 : -1);
}
