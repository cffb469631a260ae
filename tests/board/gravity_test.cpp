#include "board/gravity.h"

#include <gtest/gtest.h>

namespace {

using K = FilledObjType;

// Where each piece ends, by its start cell.
CellPos DestOf(const std::vector<GravityMove>& moves, CellPos from) {
    for (const auto& m : moves)
        if (m.from == from) return m.to;
    ADD_FAILURE() << "no move from " << from.row << "," << from.col;
    return from;
}

TEST(Gravity, LineOrderFollowsTheDirection) {
    struct Case {
        GridDir dir;
        std::vector<CellPos> line;
    };
    const Case cases[] = {
        {GridDir::Top, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {GridDir::Down, {{3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {GridDir::Left, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {GridDir::Right, {{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(LineFromDownEnd(4, c.dir, {2, 1}), c.line);
}

TEST(Gravity, PiecesStackOnAFixedFloor) {
    GravityBoard b(7);
    b.Place({1, 0}, K::StaticBoard, GridDir::Top);
    b.Place({3, 0}, K::MovableBoard, GridDir::Top);
    b.Place({4, 0}, K::Player, GridDir::Top);
    auto moves = GravityPass(b, GridDir::Top);
    EXPECT_EQ(DestOf(moves, {1, 0}), (CellPos{1, 0}));
    EXPECT_EQ(DestOf(moves, {3, 0}), (CellPos{2, 0}));
    EXPECT_EQ(DestOf(moves, {4, 0}), (CellPos{3, 0}));
}

TEST(Gravity, DoorSwallowsTheWholeColumn) {
    GravityBoard b(7);
    b.Place({0, 0}, K::Door, GridDir::Top);
    b.Place({2, 0}, K::MovableBoard, GridDir::Top);
    b.Place({3, 0}, K::Player, GridDir::Top);
    auto moves = GravityPass(b, GridDir::Top);
    EXPECT_EQ(moves.size(), 2u);  // the door itself is never walked
    EXPECT_EQ(DestOf(moves, {2, 0}), (CellPos{0, 0}));
    EXPECT_EQ(DestOf(moves, {3, 0}), (CellPos{0, 0}));
}

TEST(Gravity, FullLineAndFarEndStayPut) {
    // A column full of loose pieces, and a fixed block at the far end with a loose piece under it.
    GravityBoard b(3);
    for (int r = 0; r < 3; ++r) b.Place({r, 0}, K::MovableBoard, GridDir::Top);
    b.Place({2, 1}, K::StaticBoard, GridDir::Top);
    b.Place({1, 1}, K::Player, GridDir::Top);
    auto moves = GravityPass(b, GridDir::Top);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(DestOf(moves, {r, 0}), (CellPos{r, 0}));
    EXPECT_EQ(DestOf(moves, {1, 1}), (CellPos{0, 1}));
    EXPECT_EQ(DestOf(moves, {2, 1}), (CellPos{2, 1}));
}

TEST(Gravity, TrackBlockClampsToItsTrack) {
    // A block at (3,2) on the track (1,2)-(4,2) of a 6 x 6 board, and one on the row track (2,0)-(2,3).
    TrackRecord column{CellPos{1, 2}, CellPos{4, 2}, BoardDir::Vertical};
    TrackRecord row{CellPos{2, 0}, CellPos{2, 3}, BoardDir::Horizontal};
    struct Case {
        GridDir dir;
        CellPos onColumn;
        CellPos onRow;
    };
    const Case cases[] = {
        {GridDir::Top, {1, 2}, {2, 1}},
        {GridDir::Down, {4, 2}, {2, 1}},
        {GridDir::Left, {3, 2}, {2, 0}},
        {GridDir::Right, {3, 2}, {2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackBlockReach(6, c.dir, {3, 2}, column), c.onColumn) << static_cast<int>(c.dir);
        EXPECT_EQ(TrackBlockReach(6, c.dir, {2, 1}, row), c.onRow) << static_cast<int>(c.dir);
    }
    // A broken track (an end off the board) keeps the block where it is.
    EXPECT_EQ(TrackBlockReach(6, GridDir::Top, {3, 2}, TrackRecord{std::nullopt, CellPos{4, 2}, BoardDir::None}),
              (CellPos{3, 2}));
}

TEST(Gravity, CellsCrossedBySlides) {
    EXPECT_TRUE(CellsCrossed({2, 2}, {2, 2}).empty());
    EXPECT_EQ(CellsCrossed({4, 1}, {1, 1}), (std::vector<CellPos>{{3, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(CellsCrossed({0, 0}, {0, 2}), (std::vector<CellPos>{{0, 1}, {0, 2}}));
}

}  // namespace
