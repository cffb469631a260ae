/*
 * Checks the animator's state changes and end notifications, the camera's mapping between screen
 * pixels and world units, and the order in which sprites are drawn. Each test builds a World of
 * its own, adds components to its objects and, where time matters, steps it in ticks of 0.1 s.
 * Controllers and the screen size are set through static calls outside the World, so the door test
 * registers its controller before asking for it by name and replaces it with null when done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

using namespace engine;

namespace {
// Keeps the clip names in the order they are reported, so a repeated report shows up as an extra
// entry.
struct EndListener : Component {
    std::vector<std::string> ends;
    void OnAnimationEnd(const std::string& clip) override { ends.push_back(clip); }
};

// Idle loops and Open plays once for 0.5 s; the bool "open" switches between them both ways. An
// animator given this controller stands in Idle without a call to Play.
std::shared_ptr<AnimatorController> DoorController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", {"door_idle", 1, true})
        .AddState("Open", {"door_open", 0.5f, false})
        .AddTransition("Idle", "Open", "open", true)
        .AddTransition("Open", "Idle", "open", false);
    return c;
}
}  // namespace

TEST(Animator, BoolTransitionAndOneEndNotificationPerEntry) {
    World world;
    auto* go = world.CreateObject("door");
    Resources::RegisterAsset<AnimatorController>("Anim/TestDoor", DoorController());
    auto* anim = go->AddComponent<Animator>();
    ASSERT_TRUE(anim->SetController("Anim/TestDoor"));
    auto* a = go->AddComponent<EndListener>();
    auto* b = go->AddComponent<EndListener>();
    EXPECT_EQ(anim->currentState(), "Idle");

    world.RunFor(3, 0.1f);  // the looping idle clip never reports an end
    EXPECT_TRUE(a->ends.empty());

    anim->SetBool("open", true);
    world.Tick(0.1f);
    EXPECT_EQ(anim->currentState(), "Open");
    // At most 0.4 s of the 0.5 s clip have passed after this, even counting the tick that changed
    // state, so no end may be reported yet.
    world.RunFor(0.3f, 0.1f);
    EXPECT_TRUE(a->ends.empty());
    world.Tick(0.1f);
    // Runs well past the end while staying in Open, which would expose a second report for the
    // same entry.
    world.RunFor(1, 0.1f);
    EXPECT_EQ(a->ends, (std::vector<std::string>{"door_open"}));
    EXPECT_EQ(b->ends, (std::vector<std::string>{"door_open"}));

    anim->Play("Open");  // entering again: a fresh end report
    world.RunFor(0.5f, 0.1f);
    EXPECT_EQ(a->ends.size(), 2u);

    anim->SetBool("open", false);
    world.Tick(0.1f);
    EXPECT_EQ(anim->currentState(), "Idle");
    Resources::RegisterAsset<AnimatorController>("Anim/TestDoor", nullptr);
}

TEST(Animator, UnknownStateOrControllerWarnsAndKeepsState) {
    ScopedLogCapture log;
    World world;
    auto* anim = world.CreateObject("go")->AddComponent<Animator>(DoorController());
    anim->Play("Nope");
    EXPECT_FALSE(anim->SetController("Anim/Missing"));
    EXPECT_EQ(anim->currentState(), "Idle");
    // One warning comes from Play and one from SetController.
    EXPECT_EQ(log->CountLevel(LogLevel::Warning), 2u);
}

TEST(Camera, ScreenAndWorldRoundTripWithTopLeftOrigin) {
    World world;
    Screen::SetSize(540, 960);
    auto* go = world.CreateObject("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    // The size is half the view's height: 960 px cover 16 units, so 60 px make a unit and the 540
    // px width covers 9. Pixel y grows downwards and world y upwards, so (135, 720), 135 px left
    // of and 240 px below the centre, lies at (-2.25, -4) from the camera.
    cam->SetOrthographicSize(8);
    go->transform().SetPosition({1, 2, -10});
    EXPECT_EQ(Camera::main(), cam);

    struct Case {
        Vec2 px;
        Vec2 world;
    };
    const Case cases[] = {
        {{270, 480}, {1, 2}},             // centre of the screen: the camera's position
        {{0, 0}, {1 - 4.5f, 2 + 8}},      // top-left corner: left edge, top edge
        {{540, 960}, {1 + 4.5f, 2 - 8}},  // bottom-right
        {{135, 720}, {1 - 2.25f, 2 - 4}},
    };
    for (const Case& c : cases) {
        Vec3 w = cam->ScreenToWorldPoint(c.px);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        Vec2 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.px.x, 1e-2f);
        EXPECT_NEAR(back.y, c.px.y, 1e-2f);
    }

    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(SpriteRenderer, DrawOrderByLayerThenOrderThenCreation) {
    World world;
    auto make = [&](const char* name, const std::string& layer, int order) {
        auto* s = world.CreateObject(name)->AddComponent<SpriteRenderer>("piece/block");
        s->SetSortingLayer(layer);
        s->SetSortingOrder(order);
        return s;
    };
    // The layer outranks the order, so "top" is drawn last despite its 0. "second" and "third" tie
    // at 5 and keep the order they were created in.
    auto* top = make("top", "Effect", 0);
    auto* second = make("second", "Default", 5);
    auto* first = make("first", "Default", 1);
    auto* third = make("third", "Default", 5);
    auto* hidden = make("hidden", "Default", 0);
    hidden->SetEnabled(false);
    EXPECT_EQ(SortedSprites(world), (std::vector<SpriteRenderer*>{first, second, third, top}));
    EXPECT_EQ(SpriteRenderer::LayerName(top->sortingLayer()), "Effect");
}
