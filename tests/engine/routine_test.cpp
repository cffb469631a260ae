/*
 * Checks coroutines that run on behalf of a component: when they start, what resumes them and what
 * ends them. The small routines at the top write to a trace or note a frame number; the tests hand
 * them to StartRoutine, step a World and compare what was written. StartRoutine runs a routine up
 * to its first wait before returning, and the later parts run inside ticks. Traces and flags are
 * passed as raw pointers, so they must stay alive for as long as the routine can still run.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {
// Has no behaviour; it is only there for routines to belong to.
struct Host : Component {};

Routine WaitThenMark(double seconds, long* frame, World* world) {
    co_await WaitSeconds{static_cast<float>(seconds)};
    *frame = world->frameCount();
}

// Takes id by value, so the coroutine holds its own copy across the waits; a reference to the
// caller's temporary string would dangle after the first one. With 2 frames it writes .begin at
// the start, .1 in the first tick, then .2 and .end together in the second.
Routine Steps(std::vector<std::string>* trace, std::string id, int frames) {
    trace->push_back(id + ".begin");
    for (int i = 0; i < frames; ++i) {
        co_await WaitFrame{};
        trace->push_back(id + "." + std::to_string(i + 1));
    }
    trace->push_back(id + ".end");
}

Routine Parent(std::vector<std::string>* trace) {
    trace->push_back("parent.begin");
    co_await Steps(trace, "child", 2);
    trace->push_back("parent.end");
}

// Waits a frame first, so the exception is raised during a tick and not inside StartRoutine.
Routine Throws(std::vector<std::string>* trace) {
    co_await WaitFrame{};
    trace->push_back("before");
    throw std::runtime_error("boom");
}

// The host goes away while this body is running. The body still runs on to its next wait, so
// "destroyed" is written, but it is not resumed after that.
Routine DestroysOwnHost(Component* host, std::vector<std::string>* trace) {
    co_await WaitFrame{};
    host->world().Destroy(host->gameObject());
    trace->push_back("destroyed");
    co_await WaitFrame{};
    trace->push_back("after");
}

// Captures the pointer, so each check reads the flag's value at that moment.
Routine Until(bool* flag, std::vector<std::string>* trace) {
    co_await WaitUntil{[flag] { return *flag; }};
    trace->push_back("seen");
}
}  // namespace

TEST(Routines, WaitSecondsResumesInFirstFrameAtOrAfterTheTime) {
    struct Case {
        float step;
        double wait;
        long frame;
    };
    // Game time is a double sum of float steps: two steps of 0.7f fall a hair short of 1.4, yet that
    // wait must end on the second frame.
    for (Case c :
         {Case{1.f / 60, 0.5, 30}, Case{0.2f, 0.5, 3}, Case{0.1f, 0.3, 3}, Case{0.7f, 1.4, 2}, Case{0.25f, 0.0, 1}}) {
        World world;
        auto* host = world.CreateObject("h")->AddComponent<Host>();
        // Stays -1 if the routine does not resume within the 40 frames, which reach past the
        // longest wait of 30. With steps of 0.2 s a wait of 0.5 s is still short at 0.4 and ends
        // on frame 3; a wait of 0 ends on frame 1, not at once.
        long frame = -1;
        StartRoutine(host, WaitThenMark(c.wait, &frame, &world));
        world.RunFrames(40, c.step);
        EXPECT_EQ(frame, c.frame) << "step " << c.step << " wait " << c.wait;
    }
}

TEST(Routines, FirstStepRunsAtOnceAndNestedRoutinesResumeTheirParent) {
    std::vector<std::string> trace;
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    auto handle = StartRoutine(host, Parent(&trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent.begin", "child.begin"}));
    world.Tick(0.1f);
    // The child's last step, its end and the parent's end all fall in this one tick, with no extra
    // frame for the return to the parent.
    world.Tick(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent.begin", "child.begin", "child.1", "child.2", "child.end",
                                               "parent.end"}));
    EXPECT_FALSE(handle.running());
}

TEST(Routines, HostDestroyedOrDeactivatedStopsWithoutEffect) {
    for (bool destroy : {true, false}) {
        std::vector<std::string> trace;
        World world;
        auto* go = world.CreateObject("h");
        auto* host = go->AddComponent<Host>();
        auto handle = StartRoutine(host, Steps(&trace, "r", 3));
        world.Tick(0.1f);
        if (destroy)
            world.Destroy(go);
        else
            go->SetActive(false);
        // The handle reports the stop at once, before another tick.
        EXPECT_FALSE(handle.running());
        world.RunFrames(3, 0.1f);
        if (!destroy) {
            go->SetActive(true);  // coming back does not revive the routine
            world.RunFrames(3, 0.1f);
        }
        EXPECT_EQ(trace, (std::vector<std::string>{"r.begin", "r.1"})) << "destroy=" << destroy;
    }
}

TEST(Routines, DisabledHostStopsItsRoutines) {
    std::vector<std::string> trace;
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    StartRoutine(host, Steps(&trace, "r", 3));
    // Only the component is disabled here; its object stays active.
    host->SetEnabled(false);
    world.RunFrames(4, 0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.begin"}));
}

TEST(Routines, RoutineThatDestroysItsOwnHostEndsCleanly) {
    std::vector<std::string> trace;
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    StartRoutine(host, DestroysOwnHost(host, &trace));
    world.RunFrames(4, 0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"destroyed"}));
    // The system no longer holds the routine, so nothing is left to resume.
    EXPECT_EQ(world.System<RoutineSystem>().count(), 0);
}

TEST(Routines, MissingOrInactiveHostRunsNothingAndWarns) {
    ScopedLogCapture log;
    std::vector<std::string> trace;
    World world;
    auto* go = world.CreateObject("h");
    auto* host = go->AddComponent<Host>();
    // Calling Steps only creates the coroutine. The empty trace at the end shows that not even its
    // first part runs when the host is refused.
    EXPECT_FALSE(StartRoutine(nullptr, Steps(&trace, "null", 1)).running());
    go->SetActive(false);
    EXPECT_FALSE(StartRoutine(host, Steps(&trace, "inactive", 1)).running());
    world.Destroy(go);
    EXPECT_FALSE(StartRoutine(host, Steps(&trace, "destroyed", 1)).running());
    world.RunFrames(3, 0.1f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log->CountLevel(LogLevel::Warning), 3u);
}

TEST(Routines, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    ScopedLogCapture log;
    std::vector<std::string> trace, other;
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    auto failing = StartRoutine(host, Throws(&trace));
    // Shares the host with the failing routine and must still reach its end.
    StartRoutine(host, Steps(&other, "o", 2));
    world.RunFrames(3, 0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
    EXPECT_EQ(other.back(), "o.end");
    EXPECT_FALSE(failing.running());
    EXPECT_TRUE(log->Contains("boom"));
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 1u);
}

TEST(Routines, StopAndWaitUntil) {
    std::vector<std::string> trace;
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    bool flag = false;
    auto waiting = StartRoutine(host, Until(&flag, &trace));
    auto stopped = StartRoutine(host, Steps(&trace, "s", 2));
    // The first part has already run inside StartRoutine, so "s.begin" stays in the trace and
    // "s.1" never follows.
    stopped.Stop();
    world.RunFrames(2, 0.1f);
    EXPECT_TRUE(waiting.running());
    flag = true;
    world.Tick(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"s.begin", "seen"}));
    EXPECT_FALSE(waiting.running());

    StartRoutine(host, Steps(&trace, "all", 2));
    StopAllRoutines(host);
    world.RunFrames(3, 0.1f);
    EXPECT_EQ(trace.back(), "all.begin");
}
