// The editor at rest runs no frames, as the game's own screens do: what the world says about its next
// change must hold, so that a window or a tab that sleeps on it shows what one running every frame
// would, and input wakes it.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/still_check.h"

namespace {

constexpr float FRAME = 1.f / 60;

class EditorStillTest : public EditorTest {
protected:
    // The world says it is still, and every frame of that time leaves the picture as it was.
    void ExpectStill(const char* where) {
        ASSERT_GT(world.StillFor(), 0.f) << where << ", still stirring:" << still_check::Stirring(world);
        still_check::ExpectStillAsSaid(world, where);
    }
};

}  // namespace

TEST_F(EditorStillTest, AtRestItSleepsAndThePointerOrAFingerWakesIt) {
    StartEditor();
    world.RunFor(1.f);
    ExpectStill("the empty editor");

    // A kind picked from the palette follows the pointer: still while the pointer is, woken by a move.
    Click("Player");
    world.RunFor(0.5f);
    ExpectStill("a marker under a still pointer");
    const engine::Vec2 cell = CellPx(2, 3);
    engine::InputState::QueueMouseMove(cell);
    EXPECT_EQ(world.StillFor(), 0.f);
    world.Tick(FRAME);
    const engine::Vec2 at = panel()->itemObjRt()->screenCenter();
    EXPECT_NEAR(at.x, cell.x, 1.f);
    EXPECT_NEAR(at.y, cell.y, 1.f);
    ExpectStill("the marker where the pointer stopped");

    // A finger held still is followed every frame until it is a long press, which puts the marker away.
    engine::InputState::QueueTouchBegin(3, cell);
    world.Tick(FRAME);
    EXPECT_EQ(world.StillFor(), 0.f) << "a finger is down";
    world.RunFor(DesignGamePanel::LONG_PRESS_TIME + 0.1f);
    EXPECT_EQ(panel()->itemObjRt(), nullptr) << "the long press put the marker away";
    engine::InputState::QueueTouchEnd(3, cell);
    world.RunFor(0.2f);
    ExpectStill("after the long press");

    // Play-testing a layout: still between turns too.
    Place("Player", {{0, 0}});
    Place("Door", {{0, 6}});
    PlayTest();
    world.RunFor(1.f);
    ExpectStill("play-testing at rest");
    // A hint asked for is searched and shown before the world says it is still again.
    Click("m_HintBtn");
    for (int frame = 0; frame < 120 && panel()->shownHint() == HintKind::None; ++frame) {
        ASSERT_EQ(world.StillFor(), 0.f) << "frame " << frame << ": the hint is not shown yet";
        world.Tick(FRAME);
    }
    EXPECT_NE(panel()->shownHint(), HintKind::None);

    // The turn it hints passes the layout; the board at rest again, the editor sleeps.
    Click("m_ClockwiseBtn");
    EXPECT_EQ(world.StillFor(), 0.f) << "the board turns";
    world.RunFor(3.f);
    ExpectStill("play-testing after a turn");
}
