// Undo and the hint over every shipped level, played through the real level manager and board on the
// virtual clock: undo after every move of the checker's shortest solution (and after a restart) gives
// back the exact board, counts and pick-ups; following the hint from the start passes each level in
// exactly its optimum; and the hint calls a board stuck exactly when the checker counts it dead.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "../board/level_fixture.h"
#include "board/board_dump.h"
#include "board/hint_search.h"
#include "board/level_play.h"
#include "board/level_solver.h"

namespace {

struct Shipped {
    int level;
    LevelSolver solver;
    SolveReport report;
    // The hint's own search of the level, run to its end.
    std::shared_ptr<HintSearch> search;
};

// The shipped table as the checker reads it, each level solved and searched once for the whole program.
const std::vector<Shipped>& ShippedLevels() {
    static const std::vector<Shipped> levels = [] {
        std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
        TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        TDLevelTable::Parse(bytes);
        std::vector<Shipped> out;
        for (const auto& row : TDLevelTable::dataList()) {
            auto layout = LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
            if (!layout) continue;
            auto solver = LevelSolver::FromLayout(*layout);
            if (!solver) continue;
            SolveReport report = solver->Solve();
            auto search = std::make_shared<HintSearch>(solver.value());
            search->Finish();
            out.push_back({row->levelID(), std::move(solver.value()), std::move(report), std::move(search)});
        }
        return out;
    }();
    return levels;
}

class ShippedUndoHint : public LevelTest {
protected:
    void SetUp() override {
        std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
        ASSERT_TRUE(file);
        TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        TDLevelTable::Parse(bytes);
        ASSERT_FALSE(ShippedLevels().empty());
        ASSERT_EQ(ShippedLevels().size(), TDLevelTable::dataList().size()) << "every shipped level reads";
    }

    // What undo must give back: the whole board dump (cells in order, pick-ups left, direction, moves,
    // passed) and the counts of pick-ups.
    std::string Snapshot() const {
        return DumpBoard() + "\nstars=" + std::to_string(mgr->starCount()) +
               " coins=" + std::to_string(mgr->coinCount());
    }

    bool Undo() {
        const bool done = mgr->Undo();
        world.RunFor(0.3f);
        return done;
    }
};

TEST_F(ShippedUndoHint, UndoAfterEveryMoveAndRestartGivesBackTheBoard) {
    for (const Shipped& level : ShippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        const std::vector<TurnMove>& solution = level.report.solution;
        ASSERT_TRUE(mgr->StartLevel(level.level));
        EXPECT_FALSE(mgr->Undo()) << "nothing to take back at the start";

        // Each move but the passing one is taken back and made again.
        std::vector<std::string> before;
        for (size_t i = 0; i + 1 < solution.size(); ++i) {
            before.push_back(Snapshot());
            PlayToRest(solution[i]);
            const std::string after = Snapshot();
            ASSERT_TRUE(Undo()) << "move " << i + 1;
            ASSERT_EQ(Snapshot(), before.back()) << "undo of move " << i + 1 << " of " << MovesText(solution);
            PlayToRest(solution[i]);
            ASSERT_EQ(Snapshot(), after) << "move " << i + 1 << " made again after its undo";
        }

        // A restart is taken back like a move, and the history before it stays.
        const std::string beforeRestart = Snapshot();
        ASSERT_TRUE(mgr->RestartLevel());
        world.RunFor(0.2f);
        EXPECT_EQ(mgr->GetMoveCount(), 0);
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Snapshot(), beforeRestart) << "undo right after the restart";
        for (size_t i = before.size(); i-- > 0;) {
            ASSERT_TRUE(Undo());
            EXPECT_EQ(Snapshot(), before[i]) << "undoing back to before move " << i + 1;
        }
        EXPECT_FALSE(mgr->Undo()) << "back at the start";

        // The board rebuilt by undo plays on exactly: the whole solution passes from here.
        for (TurnMove m : solution) PlayToRest(m);
        EXPECT_TRUE(mgr->isLevelPassed());
        EXPECT_EQ(mgr->GetMoveCount(), level.report.optimum);
        EXPECT_FALSE(mgr->Undo()) << "refused after the pass";
    }
}

TEST_F(ShippedUndoHint, FollowingTheHintPassesInTheOptimum) {
    for (const Shipped& level : ShippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        ASSERT_TRUE(mgr->StartLevel(level.level));
        std::string followed;
        // The hint's road has at most optimum quarter turns and no half turn twice in a row.
        for (int step = 0; step <= 2 * level.report.optimum + 1 && !mgr->isLevelPassed(); ++step) {
            const HintKind hint = mgr->GetHintNow();
            followed += HintText(hint).substr(5) + " ";
            switch (hint) {
                case HintKind::Clockwise:
                    PlayToRest(TurnMove::Clockwise);
                    break;
                case HintKind::CounterClockwise:
                    PlayToRest(TurnMove::CounterClockwise);
                    break;
                case HintKind::Half:
                    PlayToRest(TurnMove::Half);
                    break;
                default:
                    FAIL() << "no move hinted after " << followed;
            }
        }
        EXPECT_TRUE(mgr->isLevelPassed()) << followed;
        EXPECT_EQ(mgr->GetMoveCount(), level.report.optimum) << followed;
        EXPECT_EQ(mgr->GetHintNow(), HintKind::None) << "nothing to hint once passed";
    }
}

TEST_F(ShippedUndoHint, StuckExactlyOnTheBoardsTheCheckerCallsDead) {
    for (const Shipped& level : ShippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        const HintSearch& search = *level.search;
        ASSERT_FALSE(search.boundReached());
        EXPECT_EQ(search.stateCount(), level.report.reachable);
        EXPECT_EQ(search.deadCount(), level.report.dead);
        EXPECT_EQ(search.QuarterTurnsLeft(level.solver.start()), level.report.optimum);
    }
}

// Board by board on the levels small enough to walk in full: a board is stuck exactly when no move
// passes and every move leads to a stuck board, and a hinted move costs exactly what it saves.
TEST_F(ShippedUndoHint, EveryHintAgreesWithTheBoardsAfterIt) {
    constexpr size_t WALKED = 3000;
    int walked = 0;
    for (const Shipped& level : ShippedLevels()) {
        if (level.report.reachable > WALKED) continue;
        SCOPED_TRACE("level " + std::to_string(level.level));
        ++walked;
        const LevelSolver& rules = level.solver;
        const HintSearch& search = *level.search;
        // Boards told apart by the layout they would be built from, their direction and their doors.
        auto keyOf = [&rules](const BoardPosition& s) {
            std::string key = rules.LayoutOf(s) + char('0' + static_cast<int>(s.dir));
            for (bool d : s.doorRecorded) key += d ? '1' : '0';
            return key;
        };
        std::map<std::string, bool> seen;
        std::vector<BoardPosition> todo{rules.start()};
        seen[keyOf(rules.start())] = true;
        while (!todo.empty()) {
            const BoardPosition s = todo.back();
            todo.pop_back();
            const HintKind hint = search.HintFor(s);
            ASSERT_NE(hint, HintKind::None);
            bool anyWay = false;
            for (TurnMove m : {TurnMove::Clockwise, TurnMove::CounterClockwise, TurnMove::Half}) {
                const BoardPosition next = rules.Step(s, m);
                const int cost = m == TurnMove::Half ? 0 : 1;
                const int left = search.QuarterTurnsLeft(next);
                anyWay |= next.passed || left >= 0;
                if (HintOfMove(m) == hint) {
                    ASSERT_TRUE(next.passed || left >= 0) << "the hinted move must keep a way open";
                    EXPECT_EQ(search.QuarterTurnsLeft(s), cost + left);
                }
                if (!next.passed && seen.emplace(keyOf(next), true).second) todo.push_back(next);
            }
            EXPECT_EQ(hint == HintKind::Stuck, !anyWay);
        }
    }
    EXPECT_GT(walked, 20);
}

}  // namespace
