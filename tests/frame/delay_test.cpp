/*
 * Checks that an action given to CallWithDelay runs once, on the world's game time, and is dropped
 * when its host is destroyed or deactivated first. Each test builds its own engine::World and
 * moves it on by hand with RunFrames or RunFor, so waits can be checked to the exact frame. The
 * actions capture a local counter by reference, which is why the counter is declared before the
 * world and outlives it.
 */
#include <gtest/gtest.h>

#include "engine/world.h"
#include "frame/delay_extensions.h"

using namespace GameFrame;

namespace {

struct Host : engine::Component {};

TEST(DelayTest, RunsAfterTheDelayOnGameTime) {
    struct Case {
        float delay;
        int framesBefore;  // frames that pass with the action still waiting
    };
    // At 60 frames a second: -1 waits one frame; 0.5 s is reached in frame 30.
    for (Case c : {Case{-1.f, 0}, Case{0.5f, 29}}) {
        SCOPED_TRACE(c.delay);
        int calls = 0;
        engine::World world;
        Host* host = world.CreateObject("host")->AddComponent<Host>();
        DelayExtensions::CallWithDelay(host, c.delay, [&calls] { ++calls; });
        EXPECT_EQ(calls, 0);  // never inside the call
        world.RunFrames(c.framesBefore);
        EXPECT_EQ(calls, 0);
        world.RunFrames(1);
        EXPECT_EQ(calls, 1);
        // Another second of game time, longer than either delay, shows that the action does not
        // repeat.
        world.RunFor(1.f);
        EXPECT_EQ(calls, 1);
    }
}

TEST(DelayTest, TimeScaleStretchesTheWait) {
    int calls = 0;
    engine::World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    world.SetTimeScale(0.5f);
    DelayExtensions::CallWithDelay(host, 0.5f, [&calls] { ++calls; });
    // At half scale a frame of 1/60 s adds 1/120 s of game time, so 0.5 s takes 60 frames: 59
    // leave the action waiting and the next one runs it.
    world.RunFrames(59);
    EXPECT_EQ(calls, 0);
    world.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST(DelayTest, NeverRunsWhenTheHostGoesFirst) {
    int calls = 0;
    engine::World world;
    Host* destroyed = world.CreateObject("destroyed")->AddComponent<Host>();
    Host* hidden = world.CreateObject("hidden")->AddComponent<Host>();
    DelayExtensions::CallWithDelay(destroyed, 0.5f, [&calls] { ++calls; });
    DelayExtensions::CallWithDelay(hidden, 0.5f, [&calls] { ++calls; });
    world.RunFor(0.25f);
    world.Destroy(destroyed->gameObject());
    hidden->gameObject()->SetActive(false);
    world.RunFor(1.f);
    // Only 0.25 s of the wait was left, so a full second after reactivation would run the action
    // if the wait had merely been paused.
    hidden->gameObject()->SetActive(true);
    world.RunFor(1.f);
    EXPECT_EQ(calls, 0);

    // An empty action simply ends the routine.
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    auto handle = DelayExtensions::CallWithDelay(host, 0.f, nullptr);
    world.RunFrames(2);
    EXPECT_FALSE(handle.running());
}

}  // namespace
