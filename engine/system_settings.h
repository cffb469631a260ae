// What the player has set for all programs on the device, where the platform tells: the browser backend
// reads the system's reduced-motion setting; elsewhere nothing is known and the defaults hold.
#pragma once

namespace engine {

class SystemSettings {
public:
    static bool prefersReducedMotion() { return s_ReducedMotion; }
    static void SetPrefersReducedMotion(bool on) { s_ReducedMotion = on; }

private:
    static inline bool s_ReducedMotion = false;
};

}  // namespace engine
