// Routines: timed work written as C++20 coroutines and hosted by a component.
//
//   engine::Routine Blink(SpriteRenderer* s) {
//       co_await engine::WaitSeconds{0.5f};
//       s->SetColor(...);
//   }
//   engine::StartRoutine(this, Blink(renderer));
//
// The first step runs inside StartRoutine; later steps run in the frame's routine phase. A routine belongs
// to its host: when the host is destroyed, disabled or its object deactivated, the routine's frame is
// destroyed without being resumed again. Pass what a routine needs as parameters, never as lambda
// captures: a coroutine lambda's captures die with the lambda object, long before the routine ends.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/ref.h"
#include "engine/world.h"

namespace engine {

class Component;
class RoutineSystem;

// Resume in the next frame.
struct WaitFrame {};
// Resume in the first frame whose game time reaches the start time plus `seconds` (never the same frame).
struct WaitSeconds {
    float seconds = 0;
};
// Resume in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {
enum class WaitKind { None, Frame, Seconds, Until };

// The state of one hosted run: which frame of the (possibly nested) chain waits, and for what.
struct RoutineRun {
    World* world = nullptr;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    long afterFrame = 0;
    double until = 0;
    std::function<bool()> condition;
};

// What a RoutineHandle sees; outlives the run.
struct RoutineStatus {
    bool done = false;
    Ref<Component> host;
    RoutineSystem* system = nullptr;
};
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        detail::WaitKind kind;
        double seconds = 0;
        std::function<bool()> condition;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };
    struct NestedAwaiter {
        Handle child;
        // Keeps the child frame alive for as long as the parent waits on it.
        std::unique_ptr<Routine> owner;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume();
    };
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineRun* run = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter await_transform(WaitFrame) { return {detail::WaitKind::Frame, 0, nullptr}; }
        WaitAwaiter await_transform(WaitSeconds w) { return {detail::WaitKind::Seconds, w.seconds, nullptr}; }
        WaitAwaiter await_transform(WaitUntil w) { return {detail::WaitKind::Until, 0, std::move(w.condition)}; }
        NestedAwaiter await_transform(Routine&& nested);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_Handle); }
    bool done() const { return !m_Handle || m_Handle.done(); }
    Handle handle() const { return m_Handle; }
    // Destroys the coroutine frame (and every frame it waits on).
    void Reset();

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle m_Handle = nullptr;
};

// A started routine, as its starter sees it. An empty handle is never running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineStatus> status) : m_Status(std::move(status)) {}
    // Still waiting to be resumed: not finished, not stopped, and its host still active and enabled.
    bool running() const;
    void Stop();

private:
    std::shared_ptr<detail::RoutineStatus> m_Status;
};

// Runs the routine's first step at once. A null, destroyed or inactive host runs nothing, logs a warning
// and returns an empty handle.
RoutineHandle StartRoutine(Component* host, Routine routine);
void StopAllRoutines(Component* host);

// The per-world stepper that resumes waiting routines once a frame.
class RoutineSystem : public FrameSystem {
public:
    static constexpr FramePhase PHASE = FramePhase::Routines;
    ~RoutineSystem() override;

    RoutineHandle Start(Component& host, Routine routine);
    void StopAll(Component& host);
    void Stop(const detail::RoutineStatus* status);
    // Routines not yet finished or stopped.
    int count() const;

    void Step(World& world, float dt) override;
    void OnComponentDestroyed(Component& c) override { StopAll(c); }
    // Until the earliest WaitSeconds runs out; 0 while a routine waits a frame or on a condition.
    float StillFor(const World& world) const override;

private:
    struct Entry {
        std::shared_ptr<detail::RoutineStatus> status;
        Ref<Component> host;
        Component* hostKey = nullptr;
        Routine root;
        detail::RoutineRun run;
        bool resuming = false;
        bool stopRequested = false;
        bool dead = false;
    };
    void Resume(Entry& e);
    void Finish(Entry& e);
    bool Ready(const Entry& e, World& world);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> m_Entries;
    bool m_Stepping = false;
};

}  // namespace engine
