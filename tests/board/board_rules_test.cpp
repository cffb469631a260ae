// The rules as a value: what a move does to a position, what a pass stops counting, and what a fall
// report hands to the animated board.
#include "board/board_rules.h"

#include <gtest/gtest.h>

#include "board/layout_reader.h"

namespace {

BoardPosition Start(const char* mode, const char* layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    EXPECT_TRUE(read.ok()) << read.error();
    return PositionFromLayout(*read, 7);
}

TEST(BoardRules, AfterThePassOnlyAHalfTurnPlaysAndItCountsNothing) {
    // The first hero reaches the door with the first turn; the second one waits in the bottom row with a
    // star and a coin behind it.
    BoardPosition p = Start("Escape", "Player|3_0;Door|3_6;Player|0_3;Star|0_1;Coin|0_0;");
    p = Apply(p, TurnMove::Clockwise);  // Right: into the door; the second hero goes to (0,6)
    ASSERT_TRUE(p.passed);
    EXPECT_EQ(p.moves, 1);
    EXPECT_EQ(p.doorTook, 1);
    EXPECT_FALSE(IsMoveAllowed(p, TurnMove::CounterClockwise));
    const BoardPosition refused = Apply(p, TurnMove::CounterClockwise);
    EXPECT_EQ(refused.dir, p.dir);
    EXPECT_EQ(refused.moves, 1);

    FallReport report;
    const BoardPosition flipped = Apply(p, TurnMove::Half, &report);  // Left: back through the pick-ups
    EXPECT_EQ(flipped.dir, GridDir::Left);
    EXPECT_EQ(flipped.moves, 1);
    EXPECT_TRUE(flipped.stars.empty());
    EXPECT_TRUE(flipped.coins.empty());
    EXPECT_EQ(flipped.starsTaken, 0);
    EXPECT_EQ(flipped.coinsTaken, 0);
    EXPECT_FALSE(report.passes);
    ASSERT_EQ(report.pickups.size(), 2u);
    for (const PickupTaken& t : report.pickups) EXPECT_FALSE(t.counted);
}

TEST(BoardRules, TheFallReportGivesEachPickUpItsTakerAndStopsAtTheDoor) {
    // A block below the hero in one column: the block takes the star (uncounted), the hero the coin, and
    // the door in between stops both.
    BoardPosition p = Start("Escape", "Player|6_2;MovableBoard|5_2;Star|4_2;Coin|3_2;Door|2_2;Star|1_2;");
    FallReport report;
    p = Fall(p, &report);
    ASSERT_EQ(report.pickups.size(), 2u);
    EXPECT_EQ(report.pickups[0].kind, FilledObjType::Star);
    EXPECT_EQ(report.pickups[0].by, (CellPos{5, 2}));
    EXPECT_FALSE(report.pickups[0].counted);
    EXPECT_EQ(report.pickups[1].kind, FilledObjType::Coin);
    EXPECT_EQ(report.pickups[1].by, (CellPos{6, 2}));
    EXPECT_TRUE(report.pickups[1].counted);
    for (const FallOrder& o : report.orders) {
        if (o.from == o.to) continue;
        EXPECT_TRUE(o.swallowed);
        EXPECT_EQ(o.to, (CellPos{2, 2})) << "stopped in the door's cell";
    }
    EXPECT_TRUE(p.passed);
    EXPECT_EQ(p.stars, (std::vector<CellPos>{{1, 2}})) << "the star beyond the door stays";
    EXPECT_EQ(p.doorTook, 2);
}

}  // namespace
