#include "frame/delay_extensions.h"

namespace GameFrame {

engine::RoutineHandle DelayExtensions::CallWithDelay(engine::Component* host, float delay,
                                                     std::function<void()> action) {
    return engine::StartRoutine(host, DelayCor(delay, std::move(action)));
}

// The action is a parameter, so it lives in the routine's own frame until the routine ends.
engine::Routine DelayExtensions::DelayCor(float delay, std::function<void()> action) {
    if (delay < 0)
        co_await engine::WaitFrame{};
    else
        co_await engine::WaitSeconds{delay};
    if (action) action();
}

}  // namespace GameFrame
