// Calling something later, on a host component's routines: the call belongs to the host and never
// happens if the host is destroyed or deactivated before the wait ends.
#pragma once
#include <functional>

#include "engine/routine.h"

namespace GameFrame {

class DelayExtensions {
public:
    // Starts DelayCor on `host` and returns at once.
    static engine::RoutineHandle CallWithDelay(engine::Component* host, float delay, std::function<void()> action);

    // Waits `delay` seconds of game time (a negative delay: until the next frame), then runs `action`
    // if there is one.
    static engine::Routine DelayCor(float delay, std::function<void()> action);
};

}  // namespace GameFrame
