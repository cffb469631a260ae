// Starting levels: the announcements and log lines of a good start, the board text, and starts that
// fail on a missing row or a bad layout, after which the game keeps running without a board.
#include <gtest/gtest.h>

#include "board/board_dump.h"
#include "board/grid.h"
#include "board/level_playability.h"
#include "engine/log.h"
#include "level_fixture.h"

namespace {

// Fixture whose table mixes two levels that start with seven that cannot, so a test can go from a
// good start to a failed one without reloading the table.
class LevelStart : public LevelTest {
protected:
    void SetUp() override {
        // Fields are split by tabs: level, mode, star budgets, pieces. Rows 1 and 2 are sound.
        // Each other row has one fault: 3 an unknown piece kind, 4 a budget that is no number, 5
        // only two budgets, 6 a cell off the 7 by 7 board, 10 no hero, 11 no door, 12 two pieces
        // on cell 1_1. Level 9 has no row at all.
        SetLevels({"1\tEscape\t3|5|8\tPlayer|3_1;Door|0_4;StaticBoard|2_2;Coin|0_2;Star|3_3;",
                   "2\tCollect\t20|12|15\tPlayer|1_1;Coin|5_5;", "3\tEscape\t3|5|8\tBogus|1_1;",
                   "4\tEscape\t3|x|8\tPlayer|1_1;", "5\tEscape\t3|5\tPlayer|1_1;",
                   "6\tEscape\t3|5|8\tPlayer|1_1;StaticBoard|9_9;", "10\tCollect\t3|5|8\tCoin|1_1;",
                   "11\tEscape\t3|5|8\tPlayer|1_1;", "12\tEscape\t3|5|8\tPlayer|1_1;Door|0_4;Police|1_1;"});
    }
};

TEST_F(LevelStart, AGoodStartBuildsTheBoardAndAnnouncesIt) {
    LevelEventLog events;
    engine::ScopedLogCapture log;
    ASSERT_TRUE(mgr->StartLevel(1));
    const auto texts = log->Texts();
    // The index of the first line that matches exactly, or the size of the list when there is
    // none. That is why the last of the three comparisons is against the size: it proves that the
    // closing line was logged, and with it the two before.
    auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("Start level"), at("Spawn grid"));
    EXPECT_LT(at("Spawn grid"), at("Spawn grid finished"));
    EXPECT_LT(at("Spawn grid finished"), static_cast<long>(texts.size()));
    EXPECT_EQ(events.events, (std::vector<std::string>{"OnNextLevel:1"}));
    EXPECT_EQ(DumpBoard(),
              "board 7 dir=Top level=1 moves=0 passed=0\n"
              "cell 3 1 Player\ncell 2 2 StaticBoard\ncell 0 4 Door\n"
              "pickup 0 2 Coin\npickup 3 3 Star");

    Grid* first = mgr->grid();
    // The handle turns false once its board is destroyed, which the raw pointer could not show.
    engine::Ref<Grid> old(first);
    ASSERT_TRUE(mgr->StartNextLevel());
    EXPECT_FALSE(old);
    EXPECT_EQ(mgr->GetLevel(), 2);
    EXPECT_EQ(events.events.back(), "OnNextLevel:2");
    EXPECT_EQ(mgr->levelMode(), LevelMode::Collect);
    EXPECT_EQ(mgr->maxCoinCount(), 1);
    // The row reads 20|12|15; the budgets come out in ascending order whatever order the table
    // has.
    EXPECT_EQ(mgr->configStarMoveCount(), (std::array<int32_t, 3>{12, 15, 20}));
}

TEST_F(LevelStart, AFailedStartLeavesNoBoardAndTheGameRuns) {
    struct Case {
        int level;
        const char* logged;  // part of the error line
    };
    // For level 12 the entry number counts from 1: Player is 1, Door is 2, and Police, the third,
    // finds the hero on its cell.
    const Case cases[] = {{9, "level 9"},
                          {3, "Bogus"},
                          {4, "level 4"},
                          {5, "level 5"},
                          {6, "level 6"},
                          {10, "Cannot start level 10: it has no hero"},
                          {11, "Cannot start level 11: it is an Escape level without a door"},
                          {12, "Cannot start level 12: Bad layout entry 3 'Police|1_1;': cell (1, 1) already holds"}};
    for (const Case& c : cases) {
        // Every case begins with a board standing, so the failed start has something to clear
        // away.
        ASSERT_TRUE(mgr->StartLevel(1));
        engine::Ref<Grid> old(mgr->grid());
        // Both recorders are made after the good start; otherwise its event and its "Spawn grid
        // finished" line would break the checks below.
        LevelEventLog events;
        engine::ScopedLogCapture log;
        EXPECT_FALSE(mgr->StartLevel(c.level)) << c.level;
        EXPECT_FALSE(old) << c.level;
        EXPECT_EQ(mgr->grid(), nullptr) << c.level;
        // Searching the world also finds a board that was spawned but that the manager no longer
        // points to.
        EXPECT_TRUE(world.FindObjectsOfType<Grid>(true).empty()) << c.level;
        EXPECT_GE(log->CountLevel(engine::LogLevel::Error), 1u) << c.level;
        EXPECT_TRUE(log->Contains(c.logged)) << c.level;
        EXPECT_FALSE(log->Contains("Spawn grid finished")) << c.level;
        EXPECT_TRUE(events.events.empty()) << c.level;
        EXPECT_EQ(DumpBoard(), "board none");

        // No board: turns, flips and swipes do nothing, and a stray pass stores nothing.
        mgr->RotateGrid(true);
        mgr->FlipGrid();
        mgr->OnSwipe(engine::SwipeDirection::Left);
        mgr->OnLevelPassed();
        EXPECT_FALSE(mgr->Undo()) << c.level;
        EXPECT_FALSE(mgr->RestartLevel()) << c.level;
        // A second of game time lets anything the calls above had set going show itself before the
        // checks.
        world.RunFor(1.f);
        EXPECT_FALSE(mgr->IsRotating()) << c.level;
        EXPECT_EQ(mgr->GetMoveCount(), 0) << c.level;
        EXPECT_FALSE(mgr->isLevelPassed()) << c.level;
        EXPECT_EQ(mgr->starCount(), 0) << c.level;
        EXPECT_TRUE(events.events.empty()) << c.level;
        EXPECT_TRUE(PassedProbePanel::s_OpenedAt.empty()) << c.level;
        // Still 0, so the stray pass did not reach the saved progress.
        EXPECT_EQ(GameDataMgr::Instance()->GetGameData()->GetLevel(), 0) << c.level;
        EXPECT_TRUE(log->Contains("Level passed with no level started")) << c.level;
    }
    // The player picks another level and plays on.
    ASSERT_TRUE(mgr->StartLevel(1));
    mgr->RotateGrid(true);
    EXPECT_EQ(mgr->GetMoveCount(), 1);
}

// Levels that cannot be played are named once each when the table is in, in one line; the rest say
// nothing. A table without its pieces column makes every level unplayable, and says why.
TEST_F(LevelStart, TheTableNamesEachLevelThatCannotBePlayed) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(LevelPlayability::ReportTable(), 7);
    for (int level : {3, 4, 5, 6, 10, 11, 12})
        EXPECT_EQ(log->Count("Level " + std::to_string(level) + " cannot be played: "), 1u) << level;
    // Seven errors in all, one for each level above, leaves none for levels 1 and 2.
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 7u);
    EXPECT_EQ(LevelPlayability::ReasonFor(1), "");
    EXPECT_EQ(LevelPlayability::ReasonFor(11), "it is an Escape level without a door");

    // Three header lines come before the rows, the third with the field names; FilledObjsConfig is
    // absent from it.
    std::string text = "Level\tMode\tStars\nint\tstring\tstring\nLevelID\tLevelMode\tStarMoveCount\n1\tEscape\t3|5|8\n";
    TDLevelTable::Parse(TableBytes(text.begin(), text.end()));
    // Drops the seven errors of the first table, so that what follows is matched against the new
    // report alone.
    log->Clear();
    EXPECT_EQ(LevelPlayability::ReportTable(), 1);
    EXPECT_TRUE(log->Contains("Level 1 cannot be played: the level table has no FilledObjsConfig column"));
    EXPECT_FALSE(mgr->StartLevel(1));
}

}  // namespace
