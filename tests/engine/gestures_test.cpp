#include "engine/gestures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/screen.h"
#include "engine/world.h"

using namespace engine;

namespace {
// Subscribes to all three reports and writes them down as "start", "swipe DIR #N", "end".
struct GestureLog {
    std::vector<std::string> lines;
    std::vector<ScopedSubscription> subs;
    void Listen() {
        subs.emplace_back(Gestures::OnTouchStart([this](const Gesture&) { lines.push_back("start"); }));
        subs.emplace_back(Gestures::OnSwipe([this](const Gesture& g) {
            lines.push_back(std::string("swipe ") + SwipeDirectionName(g.direction) + " #" +
                            std::to_string(g.swipeCount));
        }));
        subs.emplace_back(Gestures::OnTouchEnd([this](const Gesture&) { lines.push_back("end"); }));
    }
};
using Lines = std::vector<std::string>;
}  // namespace

TEST(Gestures, ClassifiesByEightSectors) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 delta;  // screen pixels, y downwards
        SwipeDirection dir;
    } cases[] = {
        {{100, 0}, SwipeDirection::Right},     {{-100, 0}, SwipeDirection::Left},
        {{0, -100}, SwipeDirection::Up},       {{0, 100}, SwipeDirection::Down},
        {{70, -70}, SwipeDirection::UpRight},  {{-70, -70}, SwipeDirection::UpLeft},
        {{-70, 70}, SwipeDirection::DownLeft}, {{70, 70}, SwipeDirection::DownRight},
        {{100, -35}, SwipeDirection::Right},   {{100, -50}, SwipeDirection::UpRight},
        {{-35, 100}, SwipeDirection::Down},    {{0, 0}, SwipeDirection::None},
        {{NaN, 3}, SwipeDirection::Other},
    };
    for (auto& c : cases) EXPECT_EQ(Gestures::Classify(c.delta), c.dir) << c.delta.x << "," << c.delta.y;
    for (int i = 0; i < 10; ++i) {
        auto d = static_cast<SwipeDirection>(i);
        EXPECT_EQ(SwipeDirectionFromName(SwipeDirectionName(d)), d);
    }
    EXPECT_EQ(SwipeDirectionFromName("sideways"), std::nullopt);
}

TEST(Gestures, TouchReportsASwipeForEachFurtherThresholdDistance) {
    GestureLog log;
    World world;
    Gestures::SetThreshold(50);
    log.Listen();
    InputState::QueueTouchBegin(3, {100, 100});
    InputState::QueueTouchMove(3, {130, 100});  // not far enough yet
    world.Tick(0.1f);
    EXPECT_EQ(log.lines, (Lines{"start"}));
    InputState::QueueTouchMove(3, {160, 100});
    InputState::QueueTouchBegin(4, {0, 0});  // a second finger is not followed
    InputState::QueueTouchMove(4, {0, 500});
    world.Tick(0.1f);
    InputState::QueueTouchMove(3, {160, 220});  // measured from the last report
    InputState::QueueTouchEnd(3, {165, 225});
    world.Tick(0.1f);
    EXPECT_EQ(log.lines, (Lines{"start", "swipe right #1", "swipe down #2", "end"}));
}

TEST(Gestures, TapReportsNoneAndMouseDragActsAsTouch) {
    GestureLog log;
    World world;
    Gestures::SetThreshold(50);
    log.Listen();
    InputState::QueueTouchBegin(1, {10, 10});
    InputState::QueueTouchEnd(1, {12, 10});  // begins and ends within one frame
    InputState::QueueMouseMove({300, 300});
    InputState::QueueMouseButton(0, true);
    world.Tick(0.1f);
    InputState::QueueMouseMove({200, 240});
    InputState::QueueMouseButton(0, false);
    world.Tick(0.1f);
    EXPECT_EQ(log.lines, (Lines{"start", "swipe none #1", "end", "start", "swipe up-left #1", "end"}));
}

// A touch the system takes away (a pinch's second finger, the browser's pointercancel) is no lift: it
// reports no swipe from where it was last, no "none" tap report either, and leaves the touch list as
// cancelled so no button under it is pressed. A swipe already made before it stays made.
TEST(Gestures, ACancelledTouchReportsNoSwipeAndPressesNothing) {
    GestureLog log;
    World world;
    Gestures::SetThreshold(50);
    log.Listen();
    InputState::QueueTouchBegin(1, {100, 100});
    InputState::QueueTouchMove(1, {130, 100});
    world.Tick(0.1f);
    InputState::QueueTouchCancel(1);
    world.Tick(0.1f);
    ASSERT_EQ(world.System<InputState>().touches().size(), 1u);
    EXPECT_TRUE(world.System<InputState>().touches()[0].cancelled);
    EXPECT_EQ(world.System<InputState>().touches()[0].position.x, 130.f);
    InputState::QueueTouchBegin(2, {100, 100});
    InputState::QueueTouchMove(2, {200, 100});
    InputState::QueueTouchCancel(2);
    world.Tick(0.1f);
    EXPECT_EQ(log.lines, (Lines{"start", "end", "start", "swipe right #1", "end"}));
}

TEST(Gestures, InjectedSwipeArrivesInTheNextInputStep) {
    GestureLog log;
    World world;
    log.Listen();
    Gestures::InjectSwipe(SwipeDirection::Left, 3);
    EXPECT_TRUE(log.lines.empty());
    world.Tick(0.1f);
    EXPECT_EQ(log.lines, (Lines{"start", "swipe left #1", "swipe left #2", "swipe left #3", "end"}));
}

// A swipe tells where it falls among the frame's input events, so that a key and a swipe of one frame
// can be taken in the order they came: a real touch by the event that made it, a scripted one by the
// place it took in the queue when it was injected.
TEST(Gestures, SwipesTellWhereTheyFallAmongTheFramesEvents) {
    World world;
    Gestures::SetThreshold(50);
    std::vector<int> at;
    ScopedSubscription sub = Gestures::OnSwipe([&](const Gesture& g) { at.push_back(g.inputIndex); });
    auto keyIndex = [&world](Key key) {
        const auto& events = world.System<InputState>().frameEvents();
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == InputState::EventKind::KeyDown && events[i].key == key) return static_cast<int>(i);
        return -1;
    };

    InputState::QueueKeyPress(Key::Space);
    InputState::QueueTouchBegin(1, {100, 100});
    InputState::QueueTouchMove(1, {200, 100});
    InputState::QueueKeyPress(Key::R);
    world.Tick(0.1f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GT(at[0], keyIndex(Key::Space));
    EXPECT_LT(at[0], keyIndex(Key::R));
    InputState::QueueTouchEnd(1, {200, 100});
    world.Tick(0.1f);

    at.clear();
    InputState::QueueKeyPress(Key::Z);
    Gestures::InjectSwipe(SwipeDirection::Left, 2);
    InputState::QueueKeyPress(Key::H);
    world.Tick(0.1f);
    ASSERT_EQ(at.size(), 2u);
    for (int i : at) {
        EXPECT_GT(i, keyIndex(Key::Z));
        EXPECT_LT(i, keyIndex(Key::H));
    }
}

TEST(Gestures, ThresholdScalesWithTheScreen) {
    World world;
    Screen::SetSize(1080, 1920);
    float big = Gestures::threshold();
    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(big, 2 * Gestures::threshold());
    EXPECT_GT(Gestures::threshold(), 10.f);
}

TEST(Gestures, DestroyedOrUnsubscribedListenersAreNeverCalled) {
    struct Listener : Component {
        int* calls;
        explicit Listener(int* c) : calls(c) {}
        void Awake() override {
            Gestures::OnSwipe(this, [this](const Gesture&) { ++*calls; });
        }
    };
    int calls = 0, selfRemoving = 0, scoped = 0;
    World world;
    auto* go = world.CreateObject("listener");
    go->AddComponent<Listener>(&calls);
    Subscription once;
    once = Gestures::OnSwipe([&](const Gesture&) {
        ++selfRemoving;
        once.Unsubscribe();  // from inside its own call
    });
    {
        ScopedSubscription s = Gestures::OnSwipe([&](const Gesture&) { ++scoped; });
        Gestures::InjectSwipe(SwipeDirection::Right, 2);
        world.Tick(0.1f);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(scoped, 2);
    EXPECT_FALSE(once.active());

    world.Destroy(go);
    Gestures::InjectSwipe(SwipeDirection::Right, 1);
    world.Tick(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scoped, 2);
}
