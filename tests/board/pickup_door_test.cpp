// The door, stars and coins touched by sliding pieces on a level's board: what is swallowed, what is
// counted, what stays, when the pass comes, the panel half a second later and the door closing again.
#include <gtest/gtest.h>

#include "board/board_dump.h"
#include "board/door.h"
#include "board/grid.h"
#include "board/player_controller.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "level_fixture.h"

namespace {

class Pickups : public LevelTest {
protected:
    void SetUp() override {
        SetLevels({"1\tEscape\t3|5|8\tPlayer|3_0;Door|3_6;", "2\tEscape\t3|5|8\tMovableBoard|3_0;Door|3_6;Player|0_0;",
                   "3\tEscape\t3|5|8\tPlayer|3_0;Star|3_2;Star|3_4;" + WALLED_DOOR,
                   "4\tEscape\t3|5|8\tMovableBoard|3_0;Star|3_2;Coin|3_4;Player|0_0;" + WALLED_DOOR});
    }
    Door* door() { return mgr->grid()->door(); }
};

TEST_F(Pickups, WhatReachesTheDoorIsSwallowedAndOnlyAHeroPasses) {
    struct Case {
        int level;
        FilledObjType kind;
        bool passes;
    };
    for (const Case c : {Case{1, FilledObjType::Player, true}, Case{2, FilledObjType::MovableBoard, false}}) {
        PassedProbePanel::s_OpenedAt.clear();
        ASSERT_TRUE(mgr->StartLevel(c.level));
        GridItem* doorCell = mgr->grid()->GetGridItem(3, 6);
        engine::Ref<FilledObjBase> piece(PieceAt(mgr->grid(), 3, 0));
        mgr->RotateGrid(true);
        const double arrived = RunUntil([&] { return door()->isOpen(); });
        ASSERT_GE(arrived, 0) << c.level;
        // Stopped in the door's cell, recorded there, and the pass (if any) comes before the shrinking.
        EXPECT_EQ(doorCell->filledObjType, c.kind) << c.level;
        EXPECT_EQ(mgr->isLevelPassed(), c.passes) << c.level;
        ASSERT_TRUE(piece);
        EXPECT_GT(piece->transform().localScale().x, 0.8f) << c.level;

        world.RunFor(0.45f);
        EXPECT_FALSE(piece) << c.level;
        EXPECT_EQ(doorCell->filledObjType, FilledObjType::None) << c.level;
        ASSERT_NE(door(), nullptr);
        EXPECT_TRUE(door()->isOpen());
        EXPECT_TRUE(PassedProbePanel::s_OpenedAt.empty()) << c.level;

        world.RunFor(0.2f);  // the panel's first opening arrives a frame after it is asked for
        if (c.passes) {
            ASSERT_EQ(PassedProbePanel::s_OpenedAt.size(), 1u);
            EXPECT_NEAR(PassedProbePanel::s_OpenedAt[0] - arrived, 0.5, 2.5 / 60);
            EXPECT_EQ(PassedProbePanel::s_ArgCount, 0);
        } else {
            EXPECT_TRUE(PassedProbePanel::s_OpenedAt.empty()) << c.level;
        }

        // Open for a little over a second after the arrival.
        world.RunFor(0.3f);  // arrival + 0.95 s
        EXPECT_TRUE(door()->isOpen()) << c.level;
        world.RunFor(0.12f);
        EXPECT_FALSE(door()->isOpen()) << c.level;
        world.RunFor(1.f);
    }
    // The hero's pass was stored at once with its rating; the block's level stored nothing.
    GameData* data = GameDataMgr::Instance()->GetGameData();
    EXPECT_EQ(data->GetLevel(), 1);
    ASSERT_NE(data->GetLevelData(1), nullptr);
    EXPECT_EQ(data->GetLevelData(1)->star, 3);
    EXPECT_EQ(data->GetLevelData(2), nullptr);
    EXPECT_TRUE(AnalyticsHas("LevelPassed1"));
    EXPECT_FALSE(AnalyticsHas("LevelPassed2"));
}

TEST_F(Pickups, AfterTheHeroIsSwallowedTurnsAreRefusedButAHalfTurnRuns) {
    ASSERT_TRUE(mgr->StartLevel(1));
    mgr->RotateGrid(true);
    world.RunFor(2.f);
    ASSERT_TRUE(mgr->isLevelPassed());
    ASSERT_EQ(mgr->grid()->playerList().size(), 1u);
    EXPECT_FALSE(mgr->grid()->playerList()[0]);
    mgr->RotateGrid(false);
    EXPECT_EQ(mgr->GetMoveCount(), 1);
    mgr->FlipGrid();
    EXPECT_TRUE(mgr->IsRotating());
    world.RunFor(1.1f);
    EXPECT_FALSE(mgr->IsRotating());
    EXPECT_EQ(mgr->grid()->GetCurDir(), GridDir::Left);
}

TEST_F(Pickups, StarsCountFromTheLevelStartAndThroughThePass) {
    LevelEventLog events;
    ASSERT_TRUE(mgr->StartLevel(3));
    mgr->RotateGrid(true);
    world.RunFor(1.5f);
    EXPECT_EQ(events.Count("OnGetStar:1"), 1);
    EXPECT_EQ(events.Count("OnGetStar:2"), 1);
    EXPECT_EQ(DumpBoard().find("pickup"), std::string::npos);

    // The restart puts both stars back, so the count starts again: the same two stars are not four.
    ASSERT_TRUE(mgr->RestartLevel());
    EXPECT_EQ(mgr->starCount(), 0);
    mgr->RotateGrid(true);
    world.RunFor(1.5f);
    EXPECT_EQ(events.Count("OnGetStar:1"), 2);
    EXPECT_EQ(events.Count("OnGetStar:2"), 2);
    EXPECT_EQ(events.Count("OnGetStar:3"), 0);
    mgr->OnLevelPassed();
    EXPECT_EQ(mgr->starCount(), 2);
}

TEST_F(Pickups, ABlockTakesAStarUncountedAndLeavesACoin) {
    LevelEventLog events;
    ASSERT_TRUE(mgr->StartLevel(4));
    mgr->RotateGrid(true);
    world.RunFor(1.5f);
    EXPECT_EQ(KindAt(mgr->grid(), 3, 6), FilledObjType::MovableBoard);
    const std::string dump = DumpBoard();
    EXPECT_EQ(dump.find("pickup 3 2 Star"), std::string::npos) << dump;
    EXPECT_NE(dump.find("pickup 3 4 Coin"), std::string::npos) << dump;
    EXPECT_EQ(events.Count("OnGetStar:1"), 0);
    EXPECT_EQ(mgr->starCount(), 0);
    EXPECT_EQ(mgr->coinCount(), 0);
    EXPECT_EQ(audio->oneShotCount("Pickup_Coin"), 0);
}

TEST_F(Pickups, ReportsWithoutAStartedLevelStoreAndOpenNothing) {
    // A board built outside the level manager, as the editor's play-testing does.
    Grid* board = MakeBoard("Player|3_0;Coin|3_2;Star|3_3;Door|3_6;");
    engine::ScopedLogCapture log;
    LevelEventLog events;
    TurnBoard(board, true);
    world.RunFor(2.f);
    EXPECT_EQ(board->GetGridItem(3, 6)->filledObjType, FilledObjType::None);  // the hero was swallowed
    EXPECT_FALSE(mgr->isLevelPassed());
    EXPECT_EQ(mgr->starCount(), 0);
    EXPECT_EQ(mgr->coinCount(), 0);
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(PassedProbePanel::s_OpenedAt.empty());
    EXPECT_EQ(GameDataMgr::Instance()->GetGameData()->GetLevel(), 0);
    EXPECT_FALSE(log->Contains("Level passed"));
    EXPECT_EQ(audio->oneShotCount("Pickup_Coin"), 1);  // the board's own effects still play
}

TEST_F(Pickups, TheDoorsGlowCyclesBetweenTwoGreens) {
    Grid* board = MakeBoard("Door|0_0;");
    Door* door = board->door();
    world.Tick(1.f / 60);
    engine::SpriteRenderer* side = door->m_GreenSide.get();
    ASSERT_NE(side, nullptr);
    const engine::Color start = side->color();
    auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.02f;
    };
    world.RunFor(1.f);
    EXPECT_TRUE(near(side->color(), door->m_EndColor));
    world.RunFor(1.f);
    EXPECT_TRUE(near(side->color(), engine::Color{0, 1, 0, 1}));
    world.RunFor(1.f);
    EXPECT_TRUE(near(side->color(), door->m_EndColor));  // the cycle restarts
    EXPECT_TRUE(near(start, engine::Color{0, 1, 0, 1}));
}

}  // namespace
