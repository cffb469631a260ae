// The same moves give the same board at any speed and frame rate: a half turn is over once, the door
// stops a piece before what lies beyond it even on a slow frame, and a level passes once per start.
#include <gtest/gtest.h>

#include "board/grid.h"
#include "level_fixture.h"
#include "play_check.h"

namespace {

class ExactPlay : public LevelTest {
protected:
    void SetUp() override {
        SetLevels({"1\tEscape\t3|5|8\tPlayer|3_3;StaticBoard|6_1;Door|6_6;",
                   "2\tEscape\t3|5|8\tPlayer|3_0;Door|3_4;Star|3_5;Coin|3_6;",
                   "3\tEscape\t3|5|8\tMovableBoard|3_0;Door|3_4;Star|3_5;Player|0_0;",
                   "4\tCollect\t3|5|8\tPlayer|3_0;Coin|3_3;Door|3_6;", "5\tEscape\t3|5|8\tPlayer|3_0;Door|3_6;"});
    }
    std::string Live() { return SortedDump(DumpBoard()); }
    std::string Rules(const PlayRun& run, int level) { return SortedDump(DumpPosition(run.expected, level)); }
};

TEST_F(ExactPlay, AHalfTurnTakesNoTurnBeforeItIsOver) {
    struct Case {
        float gap;
        int accepted;
        CellPos hero;  // where the level leaves the hero
    };
    // Flip, then two swipes left: half a second apart the first swipe lands inside the flip and is
    // refused; 1.2 s apart all three play.
    for (const Case c : {Case{0.52f, 2, {-1, -1}}, Case{1.2f, 3, {0, 2}}}) {
        PlayRun run;
        run.Play(world, *mgr, 1,
                 {{PlayInput::Flip, 0}, {PlayInput::Left, c.gap}, {PlayInput::Left, c.gap < 1 ? 0.5f : c.gap}}, 60);
        EXPECT_EQ(static_cast<int>(run.accepted.size()), c.accepted) << c.gap;
        EXPECT_EQ(Live(), Rules(run, 1)) << c.gap;
        if (c.hero.row >= 0) {
            EXPECT_EQ(KindAt(mgr->grid(), c.hero.row, c.hero.col), FilledObjType::Player);
        }
    }
}

TEST_F(ExactPlay, TheDoorStopsAPieceBeforeWhatLiesBeyondAtAnyFrameRate) {
    struct Case {
        int level;
        int stars, coins;
        bool passed;
    };
    // A hero and a loose block sliding through the door at (3,4) towards a star (and a coin) beyond it.
    for (const Case c : {Case{2, 0, 0, true}, Case{3, 0, 0, false}}) {
        for (int fps : {60, 20, 10}) {
            PlayRun run;
            run.Play(world, *mgr, c.level, {{PlayInput::Left, 0}}, fps);
            const std::string dump = DumpBoard();
            EXPECT_NE(dump.find("pickup 3 5 Star"), std::string::npos) << fps << " fps\n" << dump;
            EXPECT_EQ(mgr->starCount(), c.stars) << fps << " fps";
            EXPECT_EQ(mgr->coinCount(), c.coins) << fps << " fps";
            EXPECT_EQ(mgr->isLevelPassed(), c.passed) << fps << " fps";
            EXPECT_EQ(Live(), Rules(run, c.level)) << fps << " fps";
        }
    }
}

TEST_F(ExactPlay, ACollectLevelWithADoorPassesOnce) {
    // The hero takes the last coin and then reaches the door in the same fall: both would pass.
    ASSERT_TRUE(mgr->StartLevel(4));
    mgr->RotateGrid(true);
    world.RunFor(2.f);
    EXPECT_TRUE(mgr->isLevelPassed());
    EXPECT_EQ(mgr->coinCount(), 1);
    EXPECT_EQ(AnalyticsCount("LevelPassed4"), 1);
    EXPECT_EQ(PassedProbePanel::s_OpenedAt.size(), 1u);
    EXPECT_EQ(mgr->passLevelCount(), 1);
}

TEST_F(ExactPlay, APassFollowUpBelongsToItsStart) {
    struct Case {
        float restartAfter;
        size_t panels;
    };
    // Restarted within the half second, the fresh level gets no level-passed panel; after it, it has one.
    for (const Case c : {Case{0.2f, 0u}, Case{0.7f, 1u}}) {
        PassedProbePanel::s_OpenedAt.clear();
        ASSERT_TRUE(mgr->StartLevel(5));
        mgr->RotateGrid(true);
        ASSERT_GE(RunUntil([&] { return mgr->isLevelPassed(); }), 0);
        world.RunFor(c.restartAfter);
        ASSERT_TRUE(mgr->RestartLevel());
        world.RunFor(1.f);
        EXPECT_EQ(PassedProbePanel::s_OpenedAt.size(), c.panels) << c.restartAfter;
        EXPECT_FALSE(mgr->isLevelPassed());
    }
}

}  // namespace
