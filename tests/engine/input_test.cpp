/*
 * Checks what game code sees of keys and mouse buttons from frame to frame, and how key names are
 * turned into keys. The tests queue raw events, which take effect only in the next Tick, and read
 * them back through Input. Watcher does so from inside Update, and the tests also ask directly
 * after a Tick, when the state of that frame still stands.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "engine/world.h"

using namespace engine;

namespace {
// Records, per frame, what game code sees of key T and the left button during Update.
struct Watcher : Component {
    std::vector<std::string>* seen;
    explicit Watcher(std::vector<std::string>* s) : seen(s) {}
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(Key::T)) s += "down ";
        if (Input::GetKey(Key::T)) s += "held ";
        if (Input::GetKeyUp(Key::T)) s += "up ";
        if (Input::GetMouseButtonDown(0)) s += "click ";
        // Written even when empty, so that an entry's place in the list is its frame's number.
        seen->push_back(s);
    }
};
}  // namespace

TEST(Input, KeyDownHoldsForExactlyOneFrame) {
    std::vector<std::string> seen;
    World world;
    world.CreateObject("w")->AddComponent<Watcher>(&seen);
    world.Tick(0.1f);
    InputState::QueueKeyDown(Key::T);
    EXPECT_FALSE(Input::GetKey(Key::T)) << "queued events wait for the next frame";
    world.RunFrames(2);
    InputState::QueueKeyUp(Key::T);
    world.RunFrames(2);
    // A press queues down and up together, yet the frames show them apart: "down held " first and
    // "up " in the next, so a quick press is not lost.
    InputState::QueueKeyPress(Key::T);
    world.RunFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "down held ", "held ", "up ", "", "down held ", "up ", ""}));
}

TEST(Input, MouseButtonsAndPosition) {
    std::vector<std::string> seen;
    World world;
    world.CreateObject("w")->AddComponent<Watcher>(&seen);
    InputState::QueueMouseMove({12, 34});
    InputState::QueueMouseButton(0, true);
    InputState::QueueMouseButton(7, true);  // no such button: ignored
    world.Tick(0.1f);
    EXPECT_EQ(Input::mousePosition(), (Vec2{12, 34}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    world.Tick(0.1f);
    InputState::QueueMouseButton(0, false);
    world.Tick(0.1f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(seen, (std::vector<std::string>{"click ", "", ""}));
}

TEST(Input, KeyNamesRoundTripAndLookupIsForgiving) {
    // Starts at A because "None", as the table below shows, is a name that gives no key.
    for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << KeyName(static_cast<Key>(k));
    struct Case {
        const char* name;
        std::optional<Key> key;
    } cases[] = {{"T", Key::T},      {"t", Key::T},        {"5", Key::Alpha5},     {"Alpha5", Key::Alpha5},
                 {"f12", Key::F12},  {"Esc", Key::Escape}, {"enter", Key::Return}, {"Left", Key::LeftArrow},
                 {"", std::nullopt}, {"TT", std::nullopt}, {"None", std::nullopt}};
    for (auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}
