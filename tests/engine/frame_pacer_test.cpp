// The real-time loop's sleep: what the world says about its next change (routines, tweens, the
// animator, input), and the pacer's decisions on a simulated display refreshing 60 times a second.
#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/routine.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr float NEVER = std::numeric_limits<float>::infinity();
constexpr double REFRESH = 1.0 / 60;

// A component with no hooks of its own. It leaves the world still, so the stillness measured comes
// from what a case adds to it.
struct Host : Component {};

// A routine outlives the call that starts it and writes through its pointers later, so both the
// number and the world must stay valid until it ends.
Routine WaitThenMark(float seconds, double* at, World* world) {
    co_await WaitSeconds{seconds};
    *at = world->time();
}

Routine EveryFrame() {
    for (;;) co_await WaitFrame{};
}

// An asynchronous completion that keeps coming, one a frame.
void Again(World& world) {
    // Each run queues the next one, so after every Tick an action is again waiting and the world
    // can never count as still.
    world.Later([&world] { Again(world); });
}

// A loop as the window and the page run it: one call a display refresh, frames only when due.
struct Loop {
    explicit Loop(World& w) : world(w) {}
    World& world;
    FramePacer pacer;
    double now = 0;
    // Both stay at -1 until a frame runs. The first frame passes no time, so game time is counted
    // from firstRun and not from 0.
    double firstRun = -1, lastRun = -1;
    int run = 0;
    std::vector<float> steps;

    // Advances the display by one refresh; true when a frame ran.
    bool Refresh() {
        now += REFRESH;
        float dt = 0;
        // The order matters: Due decides whether this refresh gets a frame and sets its length,
        // Tick plays that length, and FrameDone then reads the changed world to choose the next
        // sleep. On a refused refresh the world is left untouched.
        if (!pacer.Due(world, now, dt)) return false;
        world.Tick(dt);
        steps.push_back(dt);
        ++run;
        if (firstRun < 0) firstRun = now;
        lastRun = now;
        // The flag says that the picture is settled. With false the pacer stays awake even if
        // nothing in the world is due.
        pacer.FrameDone(world, true);
        return true;
    }
    void RunFor(double seconds) {
        // The clock is a sum of sixtieths, and rounding may leave it a hair below the end. The
        // small slack keeps that from costing one refresh too many: 3 seconds are 180 refreshes.
        for (double end = now + seconds - 1e-9; now < end;) Refresh();
    }
};

}  // namespace

TEST(WorldStillness, WhatEachPartSays) {
    struct Case {
        const char* what;
        std::function<void(World&, Host&)> make;
        float still;  // after one frame of 1/60 s
    };
    // The frame after the set-up has already used 1/60 s of each wait, so a wait of 0.5 s leaves
    // 0.4833 s and a delay of 0.4 s leaves 0.3833 s.
    const Case cases[] = {
        {"an empty world", [](World&, Host&) {}, NEVER},
        {"a routine waiting half a second",
         [](World& w, Host& h) {
             // Static because the routine keeps its address after this lambda has returned, when a
             // local would be gone.
             static double at;
             StartRoutine(&h, WaitThenMark(0.5f, &at, &w));
         },
         0.5f - 1 / 60.f},
        {"a routine waiting a frame", [](World&, Host& h) { StartRoutine(&h, EveryFrame()); }, 0},
        {"a playing tween",
         [](World&, Host& h) {
             DOMove(h.transform(), {1, 0, 0}, 1);
         },
         0},
        {"a tween in its delay",
         [](World&, Host& h) {
             DOMove(h.transform(), {1, 0, 0}, 1)->SetDelay(0.4f);
         },
         0.4f - 1 / 60.f},
        {"a paused tween",
         [](World&, Host& h) {
             DOMove(h.transform(), {1, 0, 0}, 1)->Pause();
         },
         NEVER},
        {"an endless tween shown in steps of 0.1 s",
         [](World&, Host& h) {
             DOMove(h.transform(), {1, 0, 0}, 1)->SetLoops(-1).SetStepTime(0.1f);
         },
         0.1f - 1 / 60.f},
        {"a tween on a destroyed object",
         [](World& w, Host& h) {
             // The tween would have played for a second, but it ends with its target and must not
             // keep the world awake.
             DOMove(h.transform(), {1, 0, 0}, 1);
             w.Destroy(h.gameObject());
         },
         NEVER},
        {"a queued tap", [](World&, Host&) { InputState::QueueKeyPress(Key::Space); }, 0},
        {"a held key",
         [](World& w, Host&) {
             InputState::QueueKeyDown(Key::A);
             // This extra frame takes in the press itself, so the frame measured below sees a key
             // that is merely held down.
             w.Tick(1 / 60.f);
         },
         0},
        {"an action for the next frame", [](World& w, Host&) { Again(w); }, 0},
        {"a component that does not say",
         [](World&, Host& h) {
             // Even an empty Update counts: a component that has one and names no time for its
             // next change must be run every frame.
             struct Spinner : Component {
                 void Update() override {}
             };
             h.gameObject()->AddComponent<Spinner>();
         },
         0},
    };
    for (const Case& c : cases) {
        World world;
        world.System<InputState>();
        auto* host = world.CreateObject("host")->AddComponent<Host>();
        // The host gets a frame of its own first, so that the second Tick measures only what the
        // case has set up.
        world.Tick(1 / 60.f);
        c.make(world, *host);
        world.Tick(1 / 60.f);
        // The difference of two infinities is not a number, so a tolerance says nothing about them
        // and the endless cases are asked for infinity itself.
        if (std::isinf(c.still))
            EXPECT_TRUE(std::isinf(world.StillFor())) << c.what << ": " << world.StillFor();
        else
            EXPECT_NEAR(world.StillFor(), c.still, 1e-4) << c.what;
        // Stirring has to name something exactly when the still time is 0. A finite wait leaves it
        // empty just as an endless one does.
        EXPECT_EQ(world.Stirring().empty(), c.still > 0) << c.what;
    }
}

TEST(WorldStillness, AnimatorWaitsForItsClipOrItsParameter) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    // Closed loops and has no end to wait for, while Open plays once for 0.3 s and so has an end
    // that needs a frame.
    controller->AddState("Closed", {"Closed", 1.f, true})
        .AddState("Open", {"Open", 0.3f, false})
        .AddTransition("Closed", "Open", "Open", true);
    auto* anim = world.CreateObject("door")->AddComponent<Animator>(controller);
    world.Tick(1 / 60.f);
    EXPECT_TRUE(std::isinf(world.StillFor())) << "a looping state shows the same picture";
    anim->SetBool("Open", true);
    // No Tick has run since the parameter was set: the still time has to drop from endless to 0 at
    // once, or a sleeping loop would miss the change.
    EXPECT_EQ(world.StillFor(), 0.f) << "the transition is taken in the next frame";
    world.Tick(1 / 60.f);
    EXPECT_EQ(anim->currentState(), "Open");
    EXPECT_NEAR(world.StillFor(), 0.3f - 1 / 60.f, 1e-4) << "until the clip's end is told";
    // After its first frame Open has 0.2833 s left, so 0.3 s carries it past its end, and then
    // nothing more is due.
    world.RunFor(0.3f);
    EXPECT_TRUE(std::isinf(world.StillFor()));
}

TEST(FramePacer, SleepsUntilTheWorldsNextChangeAndKeepsGameTime) {
    World world;
    world.System<InputState>();
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    Loop loop(world);
    loop.Refresh();  // the first frame starts the clock
    EXPECT_TRUE(loop.pacer.sleeping()) << "nothing is scheduled";
    // An endless still time is cut to MAX_SLEEP, so a world with nothing to do still gets a frame
    // now and then.
    EXPECT_NEAR(loop.pacer.wakeAt(), loop.now + FramePacer::MAX_SLEEP, 1e-9);

    double fired = -1;
    StartRoutine(host, WaitThenMark(1.5f, &fired, &world));
    // The wake time was worked out while nothing was scheduled. Waking runs a frame, after which
    // the sleep is measured again with the routine in it.
    loop.pacer.Wake();  // the routine was started from outside the loop
    // Taken from the world's clock and not from the loop's, since the routine marks its end in
    // game time as well.
    const double start = world.time();
    loop.RunFor(3);
    EXPECT_GE(fired - start, 1.5 - 1e-5);
    EXPECT_LT(fired - start, 1.5 + REFRESH + 1e-5) << "the routine comes on the refresh it is due";
    EXPECT_LE(loop.run, 8) << "three still seconds take a few frames, not 180";
    // Game time kept to the display's clock: the time from the first frame to the last one run.
    EXPECT_NEAR(world.time(), loop.lastRun - loop.firstRun, 1e-4);
}

TEST(FramePacer, WakesOnInputAndOnNewsAtTheNextRefresh) {
    World world;
    world.System<InputState>();
    Loop loop(world);
    loop.RunFor(0.5);
    ASSERT_TRUE(loop.pacer.sleeping());
    const int before = loop.run;
    // The pacer has slept since the last frame it ran, not since the last refresh, so the next
    // step has to cover the time from here.
    const double asleepSince = loop.lastRun;

    InputState::QueueTouchBegin(0, {10, 10});
    EXPECT_TRUE(loop.Refresh()) << "a touch on a still screen is taken on the next refresh";
    EXPECT_NEAR(loop.steps.back(), loop.now - asleepSince, 1e-4) << "the time slept is game time";
    EXPECT_FALSE(loop.pacer.sleeping()) << "a finger is down";
    InputState::QueueTouchEnd(0, {10, 10});
    EXPECT_TRUE(loop.Refresh());
    EXPECT_TRUE(loop.Refresh()) << "the lifted finger leaves in the frame after";
    EXPECT_TRUE(loop.pacer.sleeping());

    // With the finger gone and no news, the display's refresh alone brings no frame.
    EXPECT_FALSE(loop.Refresh());
    loop.pacer.Wake();  // a resize, the tab shown again, new fonts
    EXPECT_TRUE(loop.Refresh());
    // Four frames: the touch, the lift, the one after the lift and the one after Wake. The refused
    // refresh adds none.
    EXPECT_EQ(loop.run, before + 4);
}

TEST(FramePacer, StepsAndStallsAsARealTimeLoop) {
    struct Case {
        const char* what;
        // Handed to FrameDone after each frame. False stands for pictures not yet painted, which
        // must keep an otherwise still world at 60 frames.
        bool settled;
        std::function<void(World&, Host&)> make;
        int framesInASecond;
    };
    const Case cases[] = {
        {"a tween plays every refresh", true,
         [](World&, Host& h) {
             // Five seconds long, so that it is still playing when the second measured here is
             // over.
             DOMove(h.transform(), {1, 0, 0}, 5);
         },
         60},
        {"a backend with pictures still to paint", false, [](World&, Host&) {}, 60},
        {"a glow shown ten times a second", true,
         [](World&, Host& h) {
             DOMove(h.transform(), {1, 0, 0}, 1)->SetLoops(-1).SetStepTime(0.1f);
         },
         10},
        {"nothing at all", true, [](World&, Host&) {}, 1},
    };
    for (const Case& c : cases) {
        World world;
        world.System<InputState>();
        auto* host = world.CreateObject("host")->AddComponent<Host>();
        Loop loop(world);
        loop.Refresh();
        c.make(world, *host);
        loop.pacer.Wake();
        const int before = loop.run;
        double lastRun = loop.now;
        // Loop::Refresh is written out here because it reports every frame as settled, while these
        // cases choose that themselves.
        for (int i = 0; i < 60; ++i) {
            loop.now += REFRESH;
            float dt = 0;
            if (!loop.pacer.Due(world, loop.now, dt)) continue;
            world.Tick(dt);
            ++loop.run;
            lastRun = loop.now;
            loop.pacer.FrameDone(world, c.settled);
        }
        // Steps of 0.1 s fall on a grid of 1/60 s, where rounding can move one across the edge of
        // the second, hence the tolerance of one frame.
        EXPECT_NEAR(loop.run - before, c.framesInASecond, 1) << c.what;
        // The first Refresh started the clock when now stood at one REFRESH, so game time trails
        // the display's clock by that much.
        EXPECT_NEAR(world.time(), lastRun - REFRESH, 1e-4) << c.what << ": game time keeps to the clock";
    }

    // A stall while awake is capped as before; one while asleep hands over the still time and then caps.
    World world;
    world.System<InputState>();
    FramePacer pacer;
    float dt = 0;
    ASSERT_TRUE(pacer.Due(world, 10, dt));
    EXPECT_EQ(dt, 0.f);
    // Not settled, so the pacer stays awake and the gap from 10 to 12 counts as a stall, not as
    // sleep.
    pacer.FrameDone(world, false);
    ASSERT_TRUE(pacer.Due(world, 12, dt));
    EXPECT_FLOAT_EQ(dt, 0.1f) << "awake, two seconds of stall are one capped step";
    pacer.FrameDone(world, true);
    ASSERT_TRUE(pacer.sleeping());
    // The wake was due MAX_SLEEP after 12 and the call comes 5 s later. The sleep is handed over
    // whole, and only the 5 s too many are cut to 0.1 s.
    ASSERT_TRUE(pacer.Due(world, 12 + FramePacer::MAX_SLEEP + 5, dt));
    EXPECT_FLOAT_EQ(dt, static_cast<float>(FramePacer::MAX_SLEEP) + 0.1f)
        << "asleep, the still second and a capped stall";
    pacer.Restart();
    ASSERT_TRUE(pacer.Due(world, 30, dt));
    EXPECT_EQ(dt, 0.f) << "a restarted clock (a tab shown again) starts with no time passed";

    // At half speed a still half second of game time is a whole second of sleep.
    world.SetTimeScale(0.5f);
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    DOMove(host->transform(), {1, 0, 0}, 1)->SetDelay(0.5f);
    // A frame of no length runs the new tween without using up any of its delay.
    world.Tick(0);
    pacer.FrameDone(world, true);
    // The delay of 0.5 s at half speed takes 0.5 / 0.5 = 1 s of real time, counted from the last
    // frame at 30.
    EXPECT_NEAR(pacer.wakeAt(), 30 + 1.0, 1e-4);
}

TEST(Tweens, AStepTimeShowsTheSameTweenOnlyAtItsSteps) {
    World world;
    auto* a = world.CreateObject("a");
    auto* b = world.CreateObject("b");
    DOMove(a->transform(), {1, 0, 0}, 1)->SetEase(Ease::Linear).SetLoops(-1);
    DOMove(b->transform(), {1, 0, 0}, 1)->SetEase(Ease::Linear).SetLoops(-1).SetStepTime(0.1f);
    std::vector<float> shown;
    for (int frame = 1; frame <= 150; ++frame) {
        world.Tick(1 / 60.f);
        float x = b->transform().position().x;
        // Only a changed position counts as a new picture. The start at 0 is the first entry and
        // each step of 0.1 s adds one, so 2.5 s give 1 + 25.
        if (shown.empty() || x != shown.back()) shown.push_back(x);
        // On each step it stands where the smooth one stands.
        if (frame % 6 == 0) {
            // Six frames of 1/60 s make one step of 0.1 s, the only frames on which the two tweens
            // have to agree.
            EXPECT_NEAR(x, a->transform().position().x, 1e-4) << "frame " << frame;
        }
    }
    // 2.5 s in steps of 0.1 s: 26 pictures, from the start to the middle of the third loop.
    ASSERT_EQ(shown.size(), 26u);
    EXPECT_NEAR(shown[1], 0.1f, 1e-4);
    EXPECT_NEAR(shown[9], 0.9f, 1e-4);
    // Entry i is the picture at i times 0.1 s. Entry 10 falls on the end of the first loop and
    // shows 0, not 1.
    EXPECT_NEAR(shown[10], 0.f, 1e-4) << "a loop starts again from the start";
}
