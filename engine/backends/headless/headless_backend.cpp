/*
 * Sets up a run without devices and ticks the world for a counted number of frames, or fewer if
 * the caller stops it.
 */
#include "engine/backends/headless/headless_backend.h"

#include <cmath>

#include "engine/screen.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height) : m_Audio(std::make_shared<NullAudioBackend>()) {
    Screen::SetSize(width, height);
    Audio::SetBackend(m_Audio);
}

long RunHeadless(World& world, float step, float seconds, const std::function<bool()>& stop) {
    // Written as a negated test so that NaN also falls back to 1/60.
    if (!(step > 0) || !std::isfinite(step)) step = 1.f / 60.f;
    if (!(seconds > 0)) return 0;
    long frames = World::FramesFor(seconds, step);
    long ran = 0;
    while (ran < frames) {
        world.Tick(step);
        ++ran;
        if (stop && stop()) break;
    }
    return ran;
}

}  // namespace engine
