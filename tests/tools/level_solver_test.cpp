// The solver on small boards (optimum, dead boards, half turns, the state bound, coins, layouts that do
// not fit) and the checker on a damaged table.
#include "board/level_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>

#include "tools/level_check.h"

namespace {

LayoutResult<LevelSolver> Level(const char* mode, const char* layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    EXPECT_TRUE(read.ok()) << read.error();
    return LevelSolver::FromLayout(*read);
}

TEST(LevelSolver, OptimumSolutionAndDeadBoards) {
    struct Case {
        const char* mode;
        const char* layout;
        int optimum;  // -1: cannot be passed
        const char* solution;
        size_t reachable, dead;
    };
    const Case cases[] = {
        // The hero slides right along the floor through the door.
        {"Escape", "Player|0_0;Door|0_6;", 1, "L", 0, 0},
        // A half turn drops the hero up the column into the door: no quarter turn needed.
        {"Escape", "Player|0_0;Door|6_0;", 0, "F", 0, 0},
        // Walled into its corner the hero never moves: four directions, all dead.
        {"Escape", "Player|0_0;Door|6_6;StaticBoard|0_1;StaticBoard|1_0;", -1, "", 4, 4},
        // Both coins lie on the hero's road; the second one passes the level.
        {"Collect", "Player|0_0;Coin|0_3;Coin|0_5;", 1, "L", 0, 0},
        // Two half turns: up against the block above, then down the column into the door, block first.
        {"Escape", "Player|5_3;MovableBoard|4_3;Door|0_3;StaticBoard|6_3;", 0, "F F", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto solver = Level(c.mode, c.layout);
        ASSERT_TRUE(solver.ok()) << solver.error();
        SolveReport r = solver->Solve();
        EXPECT_EQ(r.optimum, c.optimum);
        EXPECT_EQ(r.solvable, c.optimum >= 0);
        EXPECT_FALSE(r.boundReached);
        if (c.optimum >= 0) {
            EXPECT_EQ(MovesText(r.solution), c.solution);
            auto boards = solver->Replay(r.solution);
            EXPECT_TRUE(boards.back().passed);
        } else {
            EXPECT_EQ(r.reachable, c.reachable);
            EXPECT_EQ(r.dead, c.dead);
        }
    }
}

// The plainest search there is over the same rules: positions by value, a map of text keys listing every
// piece by (kind, track, cell) in sorted order. The solver's own packed keys, flat table and reused
// positions must find exactly the boards this finds.
struct PlainSearch {
    int optimum = -1;
    size_t reachable = 0, dead = 0;
};

PlainSearch SearchPlainly(const LevelSolver& level) {
    auto keyOf = [&](const BoardPosition& p) {
        std::string key{static_cast<char>(p.dir)};
        for (bool d : p.doorRecorded) key += d ? 'D' : '-';
        if (level.mode() == LevelMode::Collect)
            for (CellPos c : level.start().coins)
                key += std::find(p.coins.begin(), p.coins.end(), c) != p.coins.end() ? 'C' : '-';
        std::vector<std::tuple<int, int, int>> pieces;
        for (const RulesPiece& m : p.pieces)
            pieces.emplace_back(static_cast<int>(m.kind), m.track, m.alive ? m.at.row * 16 + m.at.col : -1);
        std::sort(pieces.begin(), pieces.end());
        for (auto [kind, track, cell] : pieces)
            key += std::to_string(kind) + "/" + std::to_string(track) + "/" + std::to_string(cell) + ";";
        return key;
    };
    std::map<std::string, int> index;
    std::vector<BoardPosition> boards;
    std::vector<int> dist;
    std::vector<std::vector<int>> next;
    std::vector<bool> passes;
    auto add = [&](const BoardPosition& p) {
        auto [it, fresh] = index.try_emplace(keyOf(p), static_cast<int>(boards.size()));
        if (fresh) {
            boards.push_back(p);
            dist.push_back(std::numeric_limits<int>::max());
            next.emplace_back();
            passes.push_back(false);
        }
        return it->second;
    };
    add(level.start());
    dist[0] = 0;
    std::deque<int> queue{0};
    PlainSearch out;
    int best = std::numeric_limits<int>::max();
    std::vector<bool> done;
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        if (static_cast<size_t>(u) < done.size() && done[u]) continue;
        done.resize(std::max(done.size(), static_cast<size_t>(u) + 1));
        done[u] = true;
        for (TurnMove move : {TurnMove::Half, TurnMove::Clockwise, TurnMove::CounterClockwise}) {
            const int d = dist[u] + (move == TurnMove::Half ? 0 : 1);
            const BoardPosition after = Apply(boards[u], move);
            if (after.passed) {
                passes[u] = true;
                best = std::min(best, d);
                continue;
            }
            const int v = add(after);
            next[u].push_back(v);
            if (d < dist[v]) {
                dist[v] = d;
                move == TurnMove::Half ? queue.push_front(v) : queue.push_back(v);
            }
        }
    }
    out.optimum = best == std::numeric_limits<int>::max() ? -1 : best;
    out.reachable = boards.size();
    // Live: a pass is reachable. Repeat until nothing changes; the boards are few.
    std::vector<bool> live = passes;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t u = 0; u < boards.size(); ++u)
            if (!live[u])
                for (int v : next[u])
                    if (live[v]) {
                        live[u] = changed = true;
                        break;
                    }
    }
    out.dead = static_cast<size_t>(std::count(live.begin(), live.end(), false));
    return out;
}

TEST(LevelSolver, FindsTheSameBoardsAsAPlainSearch) {
    const std::pair<const char*, const char*> levels[] = {
        // Several loose and police blocks of each kind: many orders of the same pieces are one board.
        {"Escape",
         "Player|6_0;Door|0_6;MovableBoard|3_3;MovableBoard|5_5;MovableBoard|1_2;Police|4_1;Police|2_5;"
         "StaticBoard|3_0;StaticBoard|0_3;StaticBoard|6_4;"},
        // Coins count only when collecting; a track block keeps to its row.
        {"Collect",
         "Player|3_3;Coin|0_0;Coin|6_6;Coin|0_6;MovableBoard|1_1;MovableBoard|5_1;"
         "LimitedMovableBoard|4_4_4_2_4_5;StaticBoard|2_4;"},
        // Two doors: each one's record goes with the piece it swallows.
        {"Escape", "Player|3_3;Door|0_0;Door|6_6;MovableBoard|3_4;MovableBoard|2_2;Police|5_0;StaticBoard|1_5;"},
    };
    for (auto [mode, layout] : levels) {
        SCOPED_TRACE(layout);
        auto solver = Level(mode, layout);
        ASSERT_TRUE(solver.ok()) << solver.error();
        const PlainSearch plain = SearchPlainly(*solver);
        EXPECT_GT(plain.reachable, 50u) << "a fixture too small to tell the searches apart";
        // The packed step and Apply on full positions walk the boards in the same order: the same
        // figures and the same solution.
        const SolveReport reference = solver->Solve(LevelSolver::DEFAULT_MAX_STATES, SolveStep::Positions);
        for (const SolveReport& fast : {solver->Solve(), reference}) {
            EXPECT_EQ(fast.optimum, plain.optimum);
            EXPECT_EQ(fast.reachable, plain.reachable);
            EXPECT_EQ(fast.dead, plain.dead);
            EXPECT_EQ(fast.solution, reference.solution);
            if (fast.solvable) {
                auto boards = solver->Replay(fast.solution);
                EXPECT_TRUE(boards.back().passed);
                EXPECT_EQ(boards.back().moves, fast.optimum);
            }
        }
    }
}

TEST(LevelSolver, SwallowedPieceEmptiesTheDoorsRecord) {
    // A block lands in the door: its cell reads empty from then on, so the next block stacks above
    // the door's cell and only falls in on a later turn.
    auto solver = Level("Escape", "Player|6_6;Door|0_3;MovableBoard|2_3;MovableBoard|5_3;StaticBoard|6_3;");
    ASSERT_TRUE(solver.ok()) << solver.error();
    BoardPosition s = solver->Settle(solver->start());
    EXPECT_FALSE(s.doorRecorded[0]);
    int alive = 0;
    for (const RulesPiece& m : s.pieces) alive += m.alive && m.kind == FilledObjType::MovableBoard;
    EXPECT_EQ(alive, 0);

    // With the door still recorded, stacked blocks both fall in; the star under the hero's road is
    // taken by the block that crosses it first and not counted.
    auto stacked = Level("Escape", "Player|6_6;Door|0_3;MovableBoard|3_3;MovableBoard|4_3;Star|2_3;");
    ASSERT_TRUE(stacked.ok());
    BoardPosition t = stacked->Settle(stacked->start());
    EXPECT_TRUE(t.stars.empty());
    EXPECT_EQ(t.starsTaken, 0);
    EXPECT_FALSE(t.pieces[1].alive);
    EXPECT_FALSE(t.pieces[2].alive);
}

TEST(LevelSolver, StateBoundIsReported) {
    auto solver = Level("Escape", "Player|0_0;Door|3_3;MovableBoard|6_6;MovableBoard|6_0;Police|0_6;");
    ASSERT_TRUE(solver.ok());
    SolveReport r = solver->Solve(3);
    EXPECT_TRUE(r.boundReached);
    EXPECT_LE(r.reachable, 3u);
}

TEST(LevelSolver, LayoutsThatDoNotFit) {
    struct Case {
        const char* mode;
        const char* layout;
        const char* error;
    };
    const Case cases[] = {
        {"Escape", "Player|0_0;Door|0_7;", "outside the board"},
        {"Escape", "Player|0_0;Door|0_6;StaticBoard|0_0;", "shares its cell"},
        {"Escape", "Player|0_0;Door|0_6;StaticBoard|3_3;Star|3_3;", "under a piece"},
        {"Escape", "Door|0_6;", "no hero"},
        {"Escape", "Player|0_0;", "without a door"},
        {"Collect", "Player|0_0;Door|0_6;", "without coins"},
        {"Escape", "Player|0_0;Door|0_6;LimitedMovableBoard|3_3_1_1_1_4;", "does not stand on its track"},
        {"Escape", "Player|0_0;Door|0_6;LimitedMovableBoard|1_1_1_1_2_4;", "neither a row nor a column"},
    };
    for (const Case& c : cases) {
        auto solver = Level(c.mode, c.layout);
        ASSERT_FALSE(solver.ok()) << c.layout;
        EXPECT_NE(solver.error().find(c.error), std::string::npos) << c.layout << ": " << solver.error();
    }
}

TEST(LevelCheck, DamagedTableReportsEachBadRowAndChecksTheRest) {
    std::ifstream file(std::string(QT_FIXTURES_DIR) + "/levels/damaged.txt", std::ios::binary);
    ASSERT_TRUE(file);
    TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LevelCheckResult result = CheckLevelTable(bytes);
    EXPECT_FALSE(result.ok());
    // Level number to the words its problem must hold; empty = the row is good.
    const std::pair<int, const char*> expected[] = {
        {1, ""},
        {2, "does not read"},
        {3, "does not read"},
        {4, "outside the board"},
        {5, "cannot be passed"},
        {6, "differs from the optimum 1"},
        {7, "half turns alone"},
        {8, "same layout as an earlier level"},
    };
    ASSERT_EQ(result.rows.size(), std::size(expected));
    for (size_t i = 0; i < result.rows.size(); ++i) {
        const LevelCheckRow& row = result.rows[i];
        EXPECT_EQ(row.level, expected[i].first);
        if (*expected[i].second == 0) {
            EXPECT_TRUE(row.problems.empty()) << row.level;
            continue;
        }
        ASSERT_EQ(row.problems.size(), 1u) << row.level;
        EXPECT_NE(row.problems[0].find(expected[i].second), std::string::npos) << row.level << ": " << row.problems[0];
    }
    ASSERT_EQ(result.tableProblems.size(), 2u);
    EXPECT_NE(result.tableProblems[0].find("already exists 5"), std::string::npos) << result.tableProblems[0];
    EXPECT_EQ(result.tableProblems[1], "1 rows dropped");
    const std::string text = LevelCheckText(result);
    EXPECT_NE(text.find("Level 1 Escape: optimum 1, stars 1|2|3, solution L"), std::string::npos) << text;
}

}  // namespace
