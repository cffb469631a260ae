#include "engine/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_step.h"
#include "engine/input.h"
#include "engine/world.h"

namespace engine {

void FramePacer::Restart() {
    m_LastRun = -1;
    m_Sleeping = false;
}

bool FramePacer::Due(const World& world, double now, float& dt) {
    if (m_LastRun < 0) {
        m_LastRun = now;
        m_Sleeping = false;
        m_Woken = false;
        dt = 0;
        ++m_FramesRun;
        return true;
    }
    if (m_Sleeping && !m_Woken && now < m_WakeAt) {
        const InputState* input = world.FindSystem<InputState>();
        if (!input || !input->hasQueued()) return false;
    }
    const double elapsed = std::max(0.0, now - m_LastRun);
    // Asleep, the world was still: the time up to where it said so is handed over whole.
    if (m_Sleeping && elapsed <= m_Still)
        dt = static_cast<float>(elapsed);
    else if (m_Sleeping)
        dt = static_cast<float>(m_Still) + RealTimeStep(elapsed - m_Still);
    else
        dt = RealTimeStep(elapsed);
    m_LastRun = now;
    m_Sleeping = false;
    m_Woken = false;
    ++m_FramesRun;
    return true;
}

void FramePacer::FrameDone(const World& world, bool settled) {
    m_Sleeping = false;
    if (!settled || m_LastRun < 0) return;
    // The world counts game time; the loop sleeps in real time.
    const double scale = world.timeScale();
    const double still = scale > 0 ? world.StillFor() / scale : (world.StillFor() > 0 ? INFINITY : 0);
    if (!(still >= MIN_SLEEP)) return;
    m_Still = std::min(still, MAX_SLEEP);
    m_WakeAt = m_LastRun + m_Still;
    m_Sleeping = true;
}

}  // namespace engine
