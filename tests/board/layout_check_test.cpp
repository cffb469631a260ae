// One walk over a layout for every use: the same faults, named the way each use names them.
#include "board/layout_check.h"

#include <gtest/gtest.h>

#include "board/layout_reader.h"
#include "board/level_playability.h"
#include "board/level_solver.h"

namespace {

FilledObjConfigList Read(const std::string& text) {
    auto list = LayoutReader::ReadFilledObjs(text);
    EXPECT_TRUE(list.ok()) << list.error();
    return list.ok() ? *list : FilledObjConfigList{};
}

TEST(LayoutCheck, EachUseAsksForWhatItNeedsAndNamesTheFirstFault) {
    const struct {
        const char* layout;
        LevelMode mode;
        // What the board (Fits), a level start (Playable), the editor (Design) and the checker
        // (Searchable) say; empty for fit.
        const char* fits;
        const char* playable;
        const char* design;
        const char* searchable;
    } cases[] = {
        {"Player|0_0;Door|0_6;", LevelMode::Escape, "", "", "", ""},
        {"Player|0_0;Door|7_6;", LevelMode::Escape, "Bad layout entry 2 'Door|7_6;': cell (7, 6) is off the 7x7 board",
         "Bad layout entry 2", "Bad layout entry 2", "Door at (7,6) lies outside the board"},
        {"Player|0_0;Door|0_6;StaticBoard|0_0;", LevelMode::Escape,
         "Bad layout entry 3 'StaticBoard|0_0;': cell (0, 0) already holds entry 1 'Player|0_0;'", "already holds",
         "already holds", "StaticBoard at (0,0) shares its cell with another piece"},
        // Pick-ups may share a cell or stand under a piece as far as the board is concerned.
        {"Player|0_0;Door|0_6;Star|3_3;Coin|3_3;", LevelMode::Escape, "", "", "",
         "Coin at (3,3) shares its cell with a pick-up"},
        {"Player|0_0;Door|0_6;Star|0_6;", LevelMode::Escape, "", "", "", "a pick-up at (0,6) lies under a piece"},
        {"Door|0_6;", LevelMode::Escape, "", "it has no hero", "it has no hero", "the layout has no hero"},
        {"Player|0_0;", LevelMode::Escape, "", "it is an Escape level without a door",
         "it has neither a door nor a coin, so nothing passes it", "an Escape level without a door"},
        {"Player|0_0;Coin|3_3;", LevelMode::Collect, "", "", "", ""},
        {"Player|0_0;Door|0_6;", LevelMode::Collect, "", "", "", "a Collect level without coins"},
        // Broken tracks build (the block keeps its cell) but cannot be searched.
        {"Player|0_0;Door|0_6;LimitedMovableBoard|3_3_1_1_1_4;", LevelMode::Escape, "", "", "",
         "LimitedMovableBoard at (3,3) does not stand on its track"},
        {"Player|0_0;Door|0_6;LimitedMovableBoard|1_1_1_1_2_4;", LevelMode::Escape, "", "", "",
         "neither a row nor a column"},
        {"Player|0_0;Door|0_6;LimitedMovableBoard|1_1_1_0_1_9;", LevelMode::Escape, "", "", "",
         "LimitedMovableBoard at (1,1) has a track end outside the board"},
        // None builds nothing, wherever it says; the checker still wants it on the board.
        {"Player|0_0;Door|0_6;None|9_9;", LevelMode::Escape, "", "", "", "None at (9,9) lies outside the board"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const FilledObjConfigList list = Read(c.layout);
        auto says = [&](LayoutNeed need, const char* expected) {
            const std::string why = LayoutCheck::Check(list, c.mode, 7, need);
            if (*expected == 0)
                EXPECT_EQ(why, "");
            else
                EXPECT_NE(why.find(expected), std::string::npos) << why;
        };
        says(LayoutNeed::Fits, c.fits);
        says(LayoutNeed::Playable, c.playable);
        says(LayoutNeed::Design, c.design);
        says(LayoutNeed::Searchable, c.searchable);
    }
}

TEST(LayoutCheck, TheCallersGoThroughTheSameWalk) {
    LevelLayout layout;
    layout.mode = LevelMode::Escape;
    layout.filledObjs = Read("Door|0_6;");
    EXPECT_EQ(LevelPlayability::Check(layout, 7), "it has no hero");
    EXPECT_EQ(LevelPlayability::CheckDesign(layout.filledObjs, 7), "it has no hero");
    auto solver = LevelSolver::FromLayout(layout, 7);
    ASSERT_FALSE(solver.ok());
    EXPECT_EQ(solver.error(), "the layout has no hero");
    EXPECT_EQ(LayoutCheck::CheckPlacements(layout.filledObjs, 0), "The board has no cells");
}

TEST(LayoutCheck, TheCheckerRefusesWhatItsKeysCannotHold) {
    // A track block's entry without its track (built in code: the reader always gives one).
    FilledObjConfigList list = Read("Player|0_0;Door|0_6;");
    list.push_back(std::make_shared<FilledObjConfig>(FilledObjType::LimitedMovableBoard, 3, 3));
    EXPECT_EQ(LayoutCheck::Check(list, LevelMode::Escape, 7, LayoutNeed::Searchable),
              "LimitedMovableBoard at (3,3) has no track");
    EXPECT_EQ(LayoutCheck::Check(list, LevelMode::Escape, 7, LayoutNeed::Playable), "");

    // More loose pieces than a key's cell bytes can tell apart, on a board big enough to hold them.
    std::string many = "Player|0_0;Door|0_1;";
    for (int i = 0; i < 250; ++i)
        many += "MovableBoard|" + std::to_string(1 + i / 16) + "_" + std::to_string(i % 16) + ";";
    const FilledObjConfigList crowd = Read(many);
    EXPECT_EQ(LayoutCheck::Check(crowd, LevelMode::Escape, 17, LayoutNeed::Searchable), "too many loose pieces");
    FilledObjConfigList fewer(crowd.begin(), crowd.end() - 1);
    EXPECT_EQ(LayoutCheck::Check(fewer, LevelMode::Escape, 17, LayoutNeed::Searchable),
              "the board is too big for the checker");
    // A cell byte per cell, GONE kept apart: 15 x 15 is the largest board the keys hold.
    EXPECT_EQ(LayoutCheck::Check(Read("Player|14_14;Door|0_0;"), LevelMode::Escape, 15, LayoutNeed::Searchable), "");
    EXPECT_EQ(LayoutCheck::Check(Read("Player|14_14;Door|0_0;"), LevelMode::Escape, 16, LayoutNeed::Searchable),
              "the board is too big for the checker");
}

}  // namespace
