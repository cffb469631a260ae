// Real-time frames (a window, a browser tab) hand the game the time that passed since the last frame,
// but never more than a tenth of a second: after a stall (a dragged window, a busy phone) the game
// goes on where it was instead of jumping ahead in one huge step.
#pragma once
#include <algorithm>

namespace engine {

constexpr float MAX_REAL_TIME_STEP = 0.1f;

inline float RealTimeStep(double elapsedSeconds) {
    return std::clamp(static_cast<float>(elapsedSeconds), 0.f, MAX_REAL_TIME_STEP);
}

}  // namespace engine
