// Undo, the hint and the stuck state of the level manager on small boards: what undo gives back after
// the door and the hero took pieces, when it is refused, how the history runs across restarts and
// new starts, and when a board counts as stuck.
#include <gtest/gtest.h>

#include <cmath>

#include "board/board_dump.h"
#include "board/grid.h"
#include "board/level_play.h"
#include "board/player_controller.h"
#include "engine/game_object.h"
#include "level_fixture.h"

namespace {

// Level 1: a half turn drops the loose block into the door (which then records nothing) and the hero
// through a coin and a star. Level 2: R then L leaves the hero where no turn brings it to the door.
const std::vector<std::string> LEVELS = {
    "1\tEscape\t1|2|3\tPlayer|0_3;Door|6_0;MovableBoard|3_0;Star|5_3;Coin|2_3;",
    "2\tEscape\t1|2|4\tPlayer|1_2;Door|1_4;StaticBoard|0_2;StaticBoard|5_0;StaticBoard|6_4;",
};

class UndoHint : public LevelTest {
protected:
    UndoHint() { SetLevels(LEVELS); }

    std::string Snapshot() const {
        return DumpBoard() + "\nstars=" + std::to_string(mgr->starCount()) +
               " coins=" + std::to_string(mgr->coinCount());
    }
    // Degrees away from upright, 0..180.
    static float Tilt(float deg) { return std::fabs(engine::WrapDeg(deg)); }
};

TEST_F(UndoHint, UndoGivesBackWhatTheDoorAndTheHeroTook) {
    ASSERT_TRUE(mgr->StartLevel(1));
    const std::string start = Snapshot();
    mgr->FlipGrid();
    world.RunFor(1.6f);
    const std::string flipped = Snapshot();
    EXPECT_EQ(flipped.find("MovableBoard"), std::string::npos) << flipped;
    EXPECT_EQ(flipped.find("Door"), std::string::npos) << "the door's cell records nothing after a swallow";
    EXPECT_EQ(flipped.find("pickup"), std::string::npos) << flipped;
    EXPECT_EQ(mgr->starCount(), 1);
    EXPECT_EQ(mgr->coinCount(), 1);

    LevelEventLog events;
    ASSERT_TRUE(mgr->Undo());
    world.RunFor(0.3f);
    EXPECT_EQ(Snapshot(), start);
    EXPECT_EQ(events.Count("OnMoveCountChange"), 1);
    EXPECT_EQ(events.Count("OnGetStar:0"), 1) << "the panel hears the star count put back";

    // The rebuilt board plays on as the first one did, door record and all.
    mgr->FlipGrid();
    world.RunFor(1.6f);
    EXPECT_EQ(Snapshot(), flipped);
}

TEST_F(UndoHint, UndoIsRefusedLikeATurnAndTurnsTheBoardBackQuickly) {
    ASSERT_TRUE(mgr->StartLevel(2));
    mgr->RotateGrid(false);
    EXPECT_FALSE(mgr->Undo()) << "refused while the turn runs";
    world.RunFor(1.0f);
    ASSERT_FALSE(mgr->IsRotating());
    EXPECT_EQ(mgr->GetMoveCount(), 1);

    ASSERT_TRUE(mgr->Undo());
    EXPECT_EQ(mgr->GetMoveCount(), 0) << "an undone quarter turn gives its move back";
    EXPECT_TRUE(mgr->IsRotating()) << "the board turns back";
    mgr->RotateGrid(true);
    EXPECT_FALSE(mgr->Undo());
    EXPECT_EQ(mgr->GetMoveCount(), 0) << "no turn while it turns back";
    world.RunFor(LevelMgr::UNDO_TIME + 0.05f);
    EXPECT_FALSE(mgr->IsRotating());
    Grid* grid = mgr->grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCurDir(), GridDir::Top);
    EXPECT_LT(Tilt(grid->transform().localRotation()), 0.01f);
    for (const auto& hero : grid->playerList()) {
        ASSERT_TRUE(hero);
        EXPECT_LT(Tilt(hero->transform().rotation()), 0.01f) << "heroes stand upright";
    }

    // An undone half turn leaves the count alone and puts the direction back.
    mgr->FlipGrid();
    world.RunFor(1.0f);
    ASSERT_EQ(mgr->grid()->GetCurDir(), GridDir::Down);
    ASSERT_TRUE(mgr->Undo());
    world.RunFor(0.3f);
    EXPECT_EQ(mgr->grid()->GetCurDir(), GridDir::Top);
    EXPECT_EQ(mgr->GetMoveCount(), 0);
    for (const auto& hero : mgr->grid()->playerList()) {
        ASSERT_TRUE(hero);
        EXPECT_LT(Tilt(hero->transform().rotation()), 0.01f);
    }

    // After the pass nothing is taken back.
    mgr->OnLevelPassed();
    EXPECT_FALSE(mgr->Undo());
}

TEST_F(UndoHint, HistoryRunsAcrossRestartsAndEndsWithANewStart) {
    ASSERT_TRUE(mgr->StartLevel(2));
    mgr->RotateGrid(false);
    world.RunFor(1.2f);
    mgr->RotateGrid(true);
    world.RunFor(1.2f);
    const std::string twoMoves = Snapshot();
    ASSERT_TRUE(mgr->RestartLevel());
    ASSERT_TRUE(mgr->RestartLevel()) << "a second restart in a row";
    EXPECT_EQ(mgr->GetMoveCount(), 0);
    ASSERT_TRUE(mgr->Undo());
    world.RunFor(0.3f);
    EXPECT_EQ(mgr->GetMoveCount(), 0) << "the first restart's start";
    ASSERT_TRUE(mgr->Undo());
    world.RunFor(0.3f);
    EXPECT_EQ(Snapshot(), twoMoves);
    ASSERT_TRUE(mgr->Undo());
    world.RunFor(0.3f);
    EXPECT_EQ(mgr->GetMoveCount(), 1);

    // Replay (a start of the same level) and a level chosen on the selection begin afresh.
    for (int next : {2, 1}) {
        ASSERT_TRUE(mgr->StartLevel(2));
        mgr->RotateGrid(false);
        world.RunFor(1.2f);
        ASSERT_TRUE(mgr->CanUndo());
        ASSERT_TRUE(mgr->StartLevel(next));
        EXPECT_FALSE(mgr->CanUndo()) << "start of level " << next;
        EXPECT_FALSE(mgr->Undo()) << "start of level " << next;
    }
    ASSERT_TRUE(mgr->StartLevel(1));
    mgr->FlipGrid();
    world.RunFor(1.2f);
    ASSERT_TRUE(mgr->StartNextLevel());
    EXPECT_FALSE(mgr->CanUndo()) << "the next level";

    // A restart after the pass has no way back into the passed level.
    mgr->OnLevelPassed();
    ASSERT_TRUE(mgr->RestartLevel());
    EXPECT_FALSE(mgr->CanUndo());
}

TEST_F(UndoHint, StuckOnceTheLastTurnHasClosedTheWayUntilUndoOrRestart) {
    ASSERT_TRUE(mgr->StartLevel(2));
    EXPECT_EQ(mgr->GetHintNow(), HintKind::Clockwise);
    mgr->RotateGrid(false);
    world.RunFor(1.2f);
    EXPECT_EQ(mgr->GetHintNow(), HintKind::Half);
    EXPECT_FALSE(mgr->IsStuck());

    const double moved = world.time();
    mgr->RotateGrid(true);
    EXPECT_FALSE(mgr->IsStuck()) << "not while the board still turns";
    const double stuck = RunUntil([this] { return mgr->IsStuck(); }, 2.f);
    ASSERT_GE(stuck, 0);
    EXPECT_LE(stuck - moved, 1.0 + 1.0 / 60) << "within a second of the move";
    EXPECT_EQ(mgr->GetHint(), HintKind::Stuck);

    ASSERT_TRUE(mgr->Undo());
    world.RunFor(0.3f);
    EXPECT_FALSE(mgr->IsStuck());
    mgr->RotateGrid(true);
    world.RunFor(1.2f);
    ASSERT_TRUE(mgr->IsStuck());
    ASSERT_TRUE(mgr->RestartLevel());
    EXPECT_FALSE(mgr->IsStuck());
    EXPECT_EQ(mgr->GetHintNow(), HintKind::Clockwise);
}

TEST_F(UndoHint, NothingToHintWithoutARunningLevel) {
    EXPECT_EQ(mgr->GetHintNow(), HintKind::None);
    ASSERT_TRUE(mgr->StartLevel(2));
    mgr->RotateGrid(true);
    world.RunFor(1.2f);
    ASSERT_TRUE(mgr->isLevelPassed());
    EXPECT_EQ(mgr->GetHintNow(), HintKind::None);
    EXPECT_FALSE(mgr->IsStuck());
    EXPECT_FALSE(mgr->StartLevel(9)) << "no such level";
    EXPECT_EQ(mgr->GetHintNow(), HintKind::None);
    EXPECT_FALSE(mgr->Undo());
}

// The search hands out its work in slices; a hint asked for meanwhile is pending, never wrong.
TEST_F(UndoHint, TheHintIsPendingUntilTheSlicedSearchIsDone) {
    ASSERT_TRUE(mgr->StartLevel(1));
    EXPECT_EQ(mgr->GetHint(), HintKind::Pending);
    int frames = 0;
    while (mgr->GetHint() == HintKind::Pending && frames < 100) {
        mgr->OnUpdate();
        ++frames;
    }
    EXPECT_GE(frames, 1);
    EXPECT_EQ(mgr->GetHint(), HintKind::Half);
}

}  // namespace
