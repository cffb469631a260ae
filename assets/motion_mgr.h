// The reduced-motion switch, for players who find the screen's motion uncomfortable or slow: when it is
// on, screen changes fade quickly instead of running the circle wipe and decorations stop pulsing.
// Board turns and slides keep their timing either way, so play stays exact. Stored across runs as the
// preference "ReducedMotion" (1 on, -1 off; a missing key reads as off).
#pragma once
#include "frame/singleton.h"

class MotionMgr : public GameFrame::Singleton<MotionMgr> {
public:
    static constexpr const char* REDUCED_MOTION_KEY = "ReducedMotion";

    // Reads the stored switch; called by the world entry beside the sound switches.
    void Init();
    bool IsReducedMotion() const { return m_IsReducedMotion; }
    // Sets the switch and stores it at once.
    void EnableReducedMotion(bool enable);

private:
    bool m_IsReducedMotion = false;
};
