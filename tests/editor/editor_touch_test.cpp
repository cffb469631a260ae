// The level editor worked with a finger, as on a phone: a tap stands for the left button, a long press
// for the right one, and a swipe turns the board while play-testing. The mouse keeps working as before.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "engine/gestures.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr int FINGER = 7;

class EditorTouchTest : public EditorTest {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Tick(1.f / 60);
    }
    // A finger down and up again a few frames later, where it went down.
    void Tap(engine::Vec2 px, int heldFrames = 3) {
        engine::InputState::QueueTouchBegin(FINGER, px);
        Step(heldFrames);
        engine::InputState::QueueTouchEnd(FINGER, px);
        Step();
    }
    void TapCell(int row, int col) { Tap(CellPx(row, col)); }
    void TapButton(const std::string& name) {
        engine::Button* b = engine::UIFind::FindButton(world, "DesignGamePanel", name);
        ASSERT_NE(b, nullptr) << name;
        Tap(b->gameObject()->GetComponent<engine::RectTransform>()->screenCenter());
    }
    // A finger dragged across the screen by `by` pixels in a few steps.
    void Drag(engine::Vec2 from, engine::Vec2 by) {
        engine::InputState::QueueTouchBegin(FINGER, from);
        Step();
        for (int i = 1; i <= 6; ++i) {
            engine::InputState::QueueTouchMove(FINGER, {from.x + by.x * i / 6, from.y + by.y * i / 6});
            Step();
        }
        engine::InputState::QueueTouchEnd(FINGER, {from.x + by.x, from.y + by.y});
        Step();
    }
};

TEST_F(EditorTouchTest, TapsPickAndPlacePiecesAndTheMarkerFollowsTheFinger) {
    StartEditor();
    TapButton("Player");
    ASSERT_NE(panel()->itemObjRt(), nullptr);
    // The tap that picked the kind placed nothing, and the marker stands where the finger touches next.
    engine::Vec2 px = CellPx(0, 0);
    engine::InputState::QueueTouchBegin(FINGER, px);
    Step(2);
    engine::Vec2 centre = panel()->itemObjRt()->screenCenter();
    EXPECT_NEAR(centre.x, px.x, 1.f);
    EXPECT_NEAR(centre.y, px.y, 1.f);
    engine::InputState::QueueTouchEnd(FINGER, px);
    Step(3);
    // Lifted, the finger leaves the marker where it was, not in a corner.
    centre = panel()->itemObjRt()->screenCenter();
    EXPECT_NEAR(centre.x, px.x, 1.f);
    EXPECT_NEAR(centre.y, px.y, 1.f);
    TapButton("Door");
    TapCell(0, 6);
    TapButton("StaticBoard");
    TapCell(3, 3);
    TapCell(3, 4);
    EXPECT_EQ(PlayTest(), "Player|0_0;Door|0_6;StaticBoard|3_3;StaticBoard|3_4;");
}

TEST_F(EditorTouchTest, ALongPressPutsTheMarkerAwayAndADragPlacesNothing) {
    StartEditor();
    TapButton("Coin");
    // A finger that wanders off its cell is no tap.
    Drag(CellPx(2, 2), {160, 0});
    ASSERT_NE(panel()->itemObjRt(), nullptr);
    // Held past the long-press time: the marker goes, and lifting the finger places nothing.
    Tap(CellPx(2, 2), static_cast<int>(DesignGamePanel::LONG_PRESS_TIME * 60) + 3);
    EXPECT_EQ(panel()->itemObjRt(), nullptr);
    EXPECT_EQ(panel()->itemObjType(), FilledObjType::None);
    TapCell(2, 2);
    // A short tap just under the long-press time still places.
    TapButton("Coin");
    Tap(CellPx(1, 1), static_cast<int>(DesignGamePanel::LONG_PRESS_TIME * 60) - 6);
    EXPECT_EQ(PlayTest(), "Coin|1_1;");
}

TEST_F(EditorTouchTest, SwipesTurnTheBoardOnlyWhilePlayTesting) {
    StartEditor();
    engine::Gestures::SetThreshold(40);
    TapButton("Player");
    TapCell(3, 3);
    const GridDir start = grid()->GetCurDir();
    Drag(CellPx(3, 1), {-200, 0});
    Step(60);
    EXPECT_EQ(grid()->GetCurDir(), start) << "a swipe while editing turned the board";

    TapButton("m_PlayBtn");
    ASSERT_TRUE(design()->isPlayTesting());
    Drag(CellPx(3, 5), {-200, 0});
    EXPECT_TRUE(design()->isRotating());
    Step(60);
    EXPECT_NE(grid()->GetCurDir(), start);
    // The panel's buttons take taps while play-testing, and the way back to editing is a tap too.
    const GridDir turned = grid()->GetCurDir();
    TapButton("m_ClockwiseBtn");
    Step(60);
    EXPECT_NE(grid()->GetCurDir(), turned);
    TapButton("m_PlayBtn");
    EXPECT_FALSE(design()->isPlayTesting());
}

}  // namespace
