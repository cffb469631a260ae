// The checker's packed step against the game's rule: from every board reachable on every shipped level,
// and on seeded random layouts of every kind of piece on boards of 4, 7 and 8 cells a side, each move
// played on the key must give the key of what Apply gives, and pass exactly when Apply passes.
#include "board/packed_level.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "board/hint_search.h"
#include "board/level_solver.h"
#include "tables/td_level_table.h"

namespace {

// Walks the boards reachable from the level's start, up to maxBoards of them, checking each move;
// returns how many boards were walked.
size_t ExpectStepIsApply(const LevelSolver& level, size_t maxBoards) {
    const PackedLevel packed(level.start(), level.mode());
    EXPECT_TRUE(packed.packed());
    if (!packed.packed()) return 0;
    std::string key(packed.bytes(), '\0');
    packed.Write(packed.start(), reinterpret_cast<uint8_t*>(key.data()));
    std::set<std::string> seen{key};
    std::deque<std::string> todo{key};
    BoardPosition board;
    size_t walked = 0;
    for (; !todo.empty() && walked < maxBoards; ++walked) {
        const std::string from = todo.front();
        todo.pop_front();
        packed.Read(reinterpret_cast<const uint8_t*>(from.data()), board);
        for (TurnMove move : {TurnMove::Half, TurnMove::Clockwise, TurnMove::CounterClockwise}) {
            const BoardPosition want = Apply(board, move);
            std::string got(packed.bytes(), '\0'), wantKey(packed.bytes(), '\0');
            const bool passes = packed.Step(reinterpret_cast<const uint8_t*>(from.data()), move,
                                            reinterpret_cast<uint8_t*>(got.data()));
            const std::string where =
                level.LayoutOf(board) + " dir " + std::to_string(int(board.dir)) + " move " + MoveLetter(move);
            EXPECT_EQ(passes, want.passed) << where;
            if (passes || want.passed) continue;
            packed.Write(want, reinterpret_cast<uint8_t*>(wantKey.data()));
            EXPECT_EQ(got, wantKey) << where << " gives " << level.LayoutOf(want);
            if (::testing::Test::HasFailure()) return walked;
            if (seen.insert(wantKey).second) todo.push_back(wantKey);
        }
    }
    return walked;
}

TEST(PackedLevel, StepIsApplyOnEveryBoardOfTheShippedLevels) {
    std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
    TDLevelTable::Parse(TableBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    ASSERT_EQ(TDLevelTable::dataList().size(), 45u);
    size_t boards = 0;
    for (const auto& row : TDLevelTable::dataList()) {
        SCOPED_TRACE("level " + std::to_string(row->levelID()));
        auto layout = LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
        ASSERT_TRUE(layout.ok()) << layout.error();
        auto level = LevelSolver::FromLayout(*layout);
        ASSERT_TRUE(level.ok()) << level.error();
        boards += ExpectStepIsApply(*level, SIZE_MAX);
        if (HasFailure()) return;
    }
    // Every board of every level: a few thousand.
    EXPECT_GT(boards, 4'000u);
}

// A random layout of a Collect or Escape level: heroes, doors, loose, police and track blocks, fixed and
// one-side blocks and coins on distinct cells, packed tight enough that lines fill up and pieces stack
// on doors.
std::string RandomLayout(std::mt19937& rng, int size, bool collect) {
    std::vector<int> cells(static_cast<size_t>(size * size));
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
    std::shuffle(cells.begin(), cells.end(), rng);
    size_t next = 0;
    auto count = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto cell = [&] {
        const int c = cells[next++ % cells.size()];
        return std::to_string(c / size) + "_" + std::to_string(c % size);
    };
    std::string text;
    auto add = [&](const char* kind, int n) {
        for (int i = 0; i < n; ++i) text += std::string(kind) + "|" + cell() + ";";
    };
    add("Player", count(1, 2));
    add("Door", collect ? count(0, 2) : count(1, 3));
    add("MovableBoard", count(0, 4));
    add("Police", count(0, 2));
    add("StaticBoard", count(0, size + 2));
    add("OneSideBoardHorizontal", count(0, 1));
    add("OneSideBoardVertical", count(0, 1));
    if (collect) add("Coin", count(1, 4));
    // Track blocks on a row or a column through their cell, the ends anywhere along it.
    for (int i = count(0, 2); i > 0; --i) {
        const int c = cells[next++ % cells.size()], r = c / size, col = c % size;
        const int a = count(0, size - 1), b = count(0, size - 1);
        const bool row = count(0, 1) == 1;
        const int lo = std::min({a, b, row ? col : r}), hi = std::max({a, b, row ? col : r});
        const std::string at = std::to_string(r) + "_" + std::to_string(col);
        text += "LimitedMovableBoard|" + at + "_" +
                (row ? std::to_string(r) + "_" + std::to_string(lo) + "_" + std::to_string(r) + "_" + std::to_string(hi)
                     : std::to_string(lo) + "_" + std::to_string(col) + "_" + std::to_string(hi) + "_" +
                           std::to_string(col)) +
                ";";
    }
    return text;
}

TEST(PackedLevel, StepIsApplyOnRandomLayouts) {
    std::mt19937 rng(20261224);
    for (int size : {4, 7, 8})
        for (int levels = 0, tries = 0; levels < 80; ++tries) {
            ASSERT_LT(tries, 10'000) << "random layouts that never fit";
            const bool collect = rng() % 3 == 0;
            const std::string text = RandomLayout(rng, size, collect);
            auto layout = LayoutReader::ReadLevel(collect ? "Collect" : "Escape", "1|2|3", text);
            if (!layout.ok()) continue;
            // A Collect level may ask for fewer coins than it holds.
            if (collect) layout.value().maxCoinCount = 1 + static_cast<int>(rng() % std::max(1, layout->maxCoinCount));
            auto level = LevelSolver::FromLayout(*layout, size);
            if (!level.ok()) continue;
            SCOPED_TRACE(text);
            ++levels;
            ExpectStepIsApply(*level, 1500);
            if (HasFailure()) return;
        }
}

// The entries of a layout text in a random order, so that kinds interleave as a designer may write them.
std::string Shuffled(std::mt19937& rng, const std::string& text) {
    std::vector<std::string> entries;
    for (size_t from = 0, to; (to = text.find(';', from)) != std::string::npos; from = to + 1)
        entries.push_back(text.substr(from, to - from + 1));
    std::shuffle(entries.begin(), entries.end(), rng);
    std::string out;
    for (const std::string& e : entries) out += e;
    return out;
}

// The game plays positions whose pieces stand in layout order; the key groups them by kind. A position
// played from the layout's start with Apply must find the key of the same board played in the key's
// order, after every move, and a position of other pieces must find none.
TEST(PackedLevel, ThePositionsTheGamePlaysFindTheirKeys) {
    std::mt19937 rng(20261225);
    for (int levels = 0, tries = 0; levels < 120; ++tries) {
        ASSERT_LT(tries, 10'000) << "random layouts that never fit";
        const bool collect = rng() % 3 == 0;
        const int size = rng() % 2 ? 7 : 9;
        const std::string text = Shuffled(rng, RandomLayout(rng, size, collect));
        auto layout = LayoutReader::ReadLevel(collect ? "Collect" : "Escape", "1|2|3", text);
        if (!layout.ok()) continue;
        auto level = LevelSolver::FromLayout(*layout, size);
        if (!level.ok()) continue;
        SCOPED_TRACE(text);
        ++levels;
        const PackedLevel packed(level->start(), level->mode());
        std::vector<uint8_t> live(packed.bytes()), grouped(packed.bytes());
        BoardPosition inLayoutOrder = level->start(), inKeyOrder = packed.start();
        for (int step = 0; step < 12 && !inLayoutOrder.passed; ++step) {
            ASSERT_TRUE(packed.WriteLive(inLayoutOrder, live.data()));
            packed.Write(inKeyOrder, grouped.data());
            ASSERT_EQ(live, grouped) << "after " << step << " moves";
            const TurnMove move = static_cast<TurnMove>(rng() % 3);
            inLayoutOrder = Apply(inLayoutOrder, move);
            inKeyOrder = Apply(inKeyOrder, move);
            ASSERT_EQ(inLayoutOrder.passed, inKeyOrder.passed);
        }
        BoardPosition fewer = level->start();
        fewer.pieces.pop_back();
        EXPECT_FALSE(packed.WriteLive(fewer, live.data()));
        BoardPosition otherKind = level->start();
        otherKind.pieces.front().kind = otherKind.pieces.front().kind == FilledObjType::Police
                                            ? FilledObjType::MovableBoard
                                            : FilledObjType::Police;
        if (otherKind.pieces.front().track < 0) {
            EXPECT_FALSE(packed.WriteLive(otherKind, live.data()));
        }
        if (HasFailure()) return;
    }
}

// Doors beyond the eighth are part of the key too: two boards that differ only in whether the ninth
// door still stands are two boards.
TEST(PackedLevel, EveryDoorIsInTheKey) {
    std::string text = "Player|6_3;";
    for (int c = 0; c < 7; ++c) text += "Door|0_" + std::to_string(c) + ";";
    text += "Door|1_0;Door|1_6;MovableBoard|5_0;";
    auto layout = LayoutReader::ReadLevel("Escape", "1|2|3", text);
    ASSERT_TRUE(layout.ok()) << layout.error();
    auto level = LevelSolver::FromLayout(*layout);
    ASSERT_TRUE(level.ok()) << level.error();
    const PackedLevel packed(level->start(), level->mode());
    EXPECT_FALSE(packed.packed());
    BoardPosition a = packed.start(), b = packed.start();
    ASSERT_EQ(b.doorRecorded.size(), 9u);
    b.doorRecorded[8] = false;
    std::vector<uint8_t> ka(packed.bytes()), kb(packed.bytes());
    packed.Write(a, ka.data());
    packed.Write(b, kb.data());
    EXPECT_NE(ka, kb);
    BoardPosition back;
    packed.Read(kb.data(), back);
    EXPECT_EQ(back.doorRecorded, b.doorRecorded);
}

// The hint walks boards the packed step cannot play (larger than 8 by 8, more than 8 doors) with Apply
// on the same keys, and knows them as the checker does: the same boards, the same dead ones, and a
// hint that passes in the optimum.
TEST(PackedLevel, TheHintKnowsBoardsThatDoNotPackAsTheCheckerDoes) {
    std::mt19937 rng(20261226);
    int levels = 0;
    for (int tries = 0; levels < 30; ++tries) {
        ASSERT_LT(tries, 10'000) << "random layouts that never fit";
        const bool collect = rng() % 3 == 0;
        const std::string text = Shuffled(rng, RandomLayout(rng, 9, collect));
        auto layout = LayoutReader::ReadLevel(collect ? "Collect" : "Escape", "1|2|3", text);
        if (!layout.ok()) continue;
        auto level = LevelSolver::FromLayout(*layout, 9);
        if (!level.ok()) continue;
        SCOPED_TRACE(text);
        const SolveReport report = level->Solve(200'000, SolveStep::Positions);
        if (report.boundReached) continue;
        ++levels;
        HintSearch search(*level, 200'000);
        search.Finish();
        EXPECT_EQ(search.stateCount(), report.reachable);
        EXPECT_EQ(search.deadCount(), report.dead);
        BoardPosition at = level->start();
        EXPECT_EQ(search.QuarterTurnsLeft(at), report.solvable ? report.optimum : -1);
        if (!report.solvable) {
            EXPECT_EQ(search.HintFor(at), HintKind::Stuck);
            continue;
        }
        int quarters = 0;
        for (int moves = 0; !at.passed && moves < 100; ++moves) {
            const HintKind hint = search.HintFor(at);
            ASSERT_TRUE(hint == HintKind::Clockwise || hint == HintKind::CounterClockwise || hint == HintKind::Half);
            const TurnMove move = hint == HintKind::Clockwise          ? TurnMove::Clockwise
                                  : hint == HintKind::CounterClockwise ? TurnMove::CounterClockwise
                                                                       : TurnMove::Half;
            quarters += move != TurnMove::Half;
            at = Apply(at, move);
        }
        EXPECT_TRUE(at.passed);
        EXPECT_EQ(quarters, report.optimum);
        if (HasFailure()) return;
    }
}

}  // namespace
