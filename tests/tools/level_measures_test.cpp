// How a level plays without thought: the one-way patterns, the seeded random player against the exact
// chance worked out move by move, the rule that a chapter rises, and the checker holding a table to them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#if defined(__linux__)
#include <sched.h>
#endif

#include "board/level_quality.h"
#include "tools/level_check.h"
#include "tools/level_measures.h"

namespace {

LevelSolver Level(const char* mode, const char* layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    EXPECT_TRUE(read.ok()) << read.error();
    auto solver = LevelSolver::FromLayout(*read);
    EXPECT_TRUE(solver.ok()) << solver.error();
    return *solver;
}

TableBytes Table(const std::string& rows) {
    const std::string text =
        "Level\tMode\tStars\tPieces\nint\tstring\tstring\tstring\n"
        "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n" +
        rows;
    return TableBytes(text.begin(), text.end());
}

std::string Joined(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& s : list) text += (text.empty() ? "" : "; ") + s;
    return text;
}

TEST(Spinner, SequencesThatPassWithinTheBudget) {
    struct Case {
        const char* mode;
        const char* layout;
        int budget;
        const char* passes;  // joined with "; "
    };
    const Case cases[] = {
        // Along the floor to the door: L at once; with half turns the hero goes up and round first. R
        // needs a half turn to face the door; and each alternation with more than two half turns.
        {"Escape", "Player|0_0;Door|0_6;", 3, "L; F L L L; F F L; R F; R R F R F; F L F L F; F R F R F R F"},
        // Nothing gets the hero past the block beside the door.
        {"Escape", "Player|3_3;Door|3_0;StaticBoard|3_1;StaticBoard|4_0;StaticBoard|2_0;", 6, ""},
        // The first coin lies on the floor, the second in the top corner. One turn is never enough.
        {"Collect", "Player|0_0;Coin|0_3;Coin|6_6;", 2, "L L; L F F L; R F R F"},
        {"Collect", "Player|0_0;Coin|0_3;Coin|6_6;", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " budget " + std::to_string(c.budget));
        EXPECT_EQ(Joined(SpinnerPasses(Level(c.mode, c.layout), c.budget)), c.passes);
    }
}

// The chance that the random player passes from `state` with `budget` quarter turns left, worked out
// exactly over every sequence of inputs (runs of half turns cut after twelve, which leaves less than
// 1e-12 unaccounted).
double ExactChance(const LevelSolver& level, const BoardPosition& state, int budget, int halves,
                   std::map<std::string, double>& memo) {
    if (state.passed) return 1;
    if (budget == 0 || halves > 12) return 0;
    const std::string key = level.LayoutOf(state) + char('0' + int(state.dir)) + std::to_string(budget) + "/" +
                            std::to_string(halves) + "/" + std::to_string(state.coinsTaken);
    if (auto it = memo.find(key); it != memo.end()) return it->second;
    const double p = 0.1 * ExactChance(level, level.Step(state, TurnMove::Half), budget, halves + 1, memo) +
                     0.45 * ExactChance(level, level.Step(state, TurnMove::Clockwise), budget - 1, 0, memo) +
                     0.45 * ExactChance(level, level.Step(state, TurnMove::CounterClockwise), budget - 1, 0, memo);
    memo[key] = p;
    return p;
}

TEST(RandomPlayer, SeededGamesMatchTheExactChance) {
    struct Case {
        const char* mode;
        const char* layout;
        int budget;
    };
    const Case cases[] = {
        // Half turns matter both ways here: F first puts the hero on the ceiling, F F brings it back.
        {"Escape", "Player|0_0;Door|0_6;", 1},
        {"Escape", "Player|0_0;Door|0_6;", 3},
        // A door reached only after the hero has climbed onto a block's ledge.
        {"Escape", "Player|0_0;Door|6_3;StaticBoard|5_6;StaticBoard|1_2;MovableBoard|0_4;", 5},
        // Coins: the pass comes only with the last one.
        {"Collect", "Player|0_0;Coin|0_3;Coin|6_6;Coin|3_6;", 4},
    };
    constexpr int GAMES = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " budget " + std::to_string(c.budget));
        const LevelSolver level = Level(c.mode, c.layout);
        std::map<std::string, double> memo;
        const double exact = ExactChance(level, level.start(), c.budget, 0, memo);
        const RandomPlay play = PlayAtRandom(level, c.budget, GAMES, 42);
        EXPECT_EQ(play.games, GAMES);
        // Four standard errors: a wrong mix of inputs or a half turn counted against the budget lands
        // well outside.
        const double spread = 4 * std::sqrt(std::max(exact * (1 - exact), 0.001) / GAMES);
        EXPECT_NEAR(play.rate(), exact, spread) << "exact " << exact;
        // The checker's figures must not move between runs.
        EXPECT_EQ(PlayAtRandom(level, c.budget, GAMES, 42).passes, play.passes);
    }
}

TEST(ChapterRise, EachFaultNamesItsLevel) {
    struct Case {
        int chapter;
        std::vector<ChapterEntry> levels;
        std::vector<const char*> problems;  // words each problem must hold, in order
    };
    const Case cases[] = {
        {1, {{1, 1, 0.5}, {2, 2, 0.3}, {3, 4, 0.1}}, {}},
        // Equal figures are allowed: the last level only must not be beaten.
        {3, {{19, 3, 0.04}, {20, 5, 0.04}, {21, 5, 0.01}}, {}},
        {2, {{10, 2, 0.10}, {11, 3, 0.20}, {12, 4, 0.01}}, {"level 11 passes at random more often (20.0 %)"}},
        {2, {{10, 2, 0.10}, {11, 6, 0.05}, {12, 4, 0.01}}, {"level 11 has a higher optimum (6)"}},
        {2, {{10, 2, 0.10}, {11, 3, 0.00}, {12, 4, 0.01}}, {"level 11 passes at random less often (0.0 %)"}},
        // One in twenty is the limit from the third chapter on, and only there.
        {2, {{10, 2, 0.30}, {11, 3, 0.06}, {12, 4, 0.01}}, {}},
        {3, {{19, 2, 0.06}, {20, 3, 0.05}, {21, 4, 0.01}}, {"level 19 passes at random 6.0 %"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = ChapterRiseProblems(c.chapter, c.levels);
        SCOPED_TRACE(Joined(problems));
        ASSERT_EQ(problems.size(), c.problems.size());
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
    }
}

TEST(SolutionShape, MirrorImagesAreOneShape) {
    const std::pair<const char*, const char*> cases[] = {
        {"R F L", "L F R"}, {"L F R", "L F R"}, {"F R R", "F L L"}, {"F F", "F F"}, {"", "-"},
    };
    for (const auto& [moves, shape] : cases) {
        std::vector<TurnMove> list;
        ASSERT_TRUE(ParseMoves(moves, list));
        EXPECT_EQ(SolutionShape(list), shape) << moves;
    }
}

TEST(LevelCheck, HoldsATableToHowItPlays) {
    // Level 4 passes by spinning; level 6 is level 5 in a mirror, so it reuses its idea with the same
    // shape of solution; level 7, the chapter's last, is its easiest and has no idea written down.
    const TableBytes table = Table(
        "1\tEscape\t1|3|4\tPlayer|0_0;Door|0_6;\n"
        "4\tEscape\t2|4|5\tPlayer|0_0;Door|3_6;StaticBoard|4_6;\n"
        "5\tEscape\t2|4|5\tPlayer|3_3;Door|3_0;StaticBoard|3_1;StaticBoard|6_0;\n"
        "6\tEscape\t2|4|5\tPlayer|3_3;Door|3_6;StaticBoard|3_5;StaticBoard|6_6;\n"
        "7\tEscape\t1|3|4\tPlayer|6_6;Door|6_0;\n");
    LevelCheckOptions options;
    options.ideas =
        "# level, idea, line\n1\tfloor\tSlide along the floor.\n4\tspin\tTurn one way.\n"
        "5\tledge\tClimb past the block.\n6\tledge\tClimb past the block, the other side.\n";
    const LevelCheckResult result = CheckLevelTable(table, options);
    EXPECT_FALSE(result.ok());
    ASSERT_EQ(result.rows.size(), 5u);
    for (const LevelCheckRow& row : result.rows) {
        EXPECT_TRUE(row.problems.empty()) << row.level << ": " << Joined(row.problems);
        EXPECT_TRUE(row.measured) << row.level;
        EXPECT_EQ(row.random.games, options.randomGames);
    }
    EXPECT_TRUE(result.rows[0].playProblems.empty()) << Joined(result.rows[0].playProblems);
    EXPECT_EQ(result.rows[0].idea, "Slide along the floor.");
    EXPECT_NE(Joined(result.rows[1].playProblems).find("spinner: passes within its one-star budget by L"),
              std::string::npos)
        << Joined(result.rows[1].playProblems);
    EXPECT_NE(Joined(result.rows[3].playProblems).find("is level 5 or its mirror image"), std::string::npos);
    EXPECT_NE(Joined(result.rows[3].playProblems).find("repeats the idea ledge and the solution shape"),
              std::string::npos)
        << Joined(result.rows[3].playProblems);
    EXPECT_NE(Joined(result.rows[4].playProblems).find("has no idea written down"), std::string::npos);
    EXPECT_FALSE(result.chapterProblems.empty());
    const std::string text = LevelCheckText(result);
    EXPECT_NE(text.find("Chapter 1: optimum 1 to 2 (last 1)"), std::string::npos) << text;
    EXPECT_NE(text.find("Chapter rise: chapter 1: level 7 passes at random more often"), std::string::npos) << text;
    EXPECT_NE(LevelCheckMarkdown(result).find("| Slide along the floor. |"), std::string::npos);
}

TEST(LevelCheck, ALevelOpensWithEveryPieceAtRest) {
    // The hero floats above the floor and the loose block above the fixed one; the track block stands
    // on a row track and the block on the hero, so those two are at rest.
    const LevelCheckResult result = CheckLevelTable(Table(
        "1\tEscape\t1|3|4\tPlayer|3_0;Door|0_6;MovableBoard|4_3;StaticBoard|1_3;LimitedMovableBoard|5_5_5_4_5_6;\n"
        "2\tEscape\t1|3|4\tPlayer|0_0;MovableBoard|1_0;Door|0_6;LimitedMovableBoard|5_5_5_4_5_6;\n"));
    ASSERT_EQ(result.rows.size(), 2u);
    // (The fixed block under the loose one has no job either, which is said after.)
    ASSERT_GE(result.rows[0].playProblems.size(), 2u);
    EXPECT_EQ(Joined({result.rows[0].playProblems.begin(), result.rows[0].playProblems.begin() + 2}),
              "starts with Player at 3_0 not at rest; starts with MovableBoard at 4_3 not at rest");
    EXPECT_TRUE(result.rows[1].playProblems.empty()) << Joined(result.rows[1].playProblems);
}

TEST(LevelCheck, RulesOverTheWholeTable) {
    // Level 10 opens its chapter with either swipe sending the loose block into the door; level 11 does
    // the same with its own block, and in both only the half turn starts the shortest road. Level 12
    // ends where level 13, its mirror image, ends.
    const LevelCheckResult result = CheckLevelTable(Table(
        "10\tEscape\t3|5|6\tPlayer|0_6;Door|3_3;StaticBoard|2_5;StaticBoard|6_3;MovableBoard|3_5;\n"
        "11\tEscape\t3|5|6\tPlayer|0_3;Door|5_4;StaticBoard|4_3;MovableBoard|0_1;\n"
        "12\tEscape\t4|6|7\tPlayer|0_1;Door|5_5;StaticBoard|4_6;StaticBoard|5_0;StaticBoard|1_0;StaticBoard|3_1;\n"
        "13\tEscape\t4|6|7\tPlayer|0_5;Door|5_1;StaticBoard|4_0;StaticBoard|5_6;StaticBoard|1_6;StaticBoard|3_5;\n"));
    ASSERT_EQ(result.rows.size(), 4u);
    EXPECT_TRUE(result.rows[0].quality.bothQuarterTurnsDead);
    EXPECT_TRUE(result.rows[1].quality.bothQuarterTurnsDead);
    const std::string chapter = Joined(result.chapterProblems);
    EXPECT_NE(chapter.find("chapter 2: its first level 10 has both first quarter turns dead"), std::string::npos)
        << chapter;
    EXPECT_NE(chapter.find("chapter 2: more than one level has both first quarter turns dead (10 11)"),
              std::string::npos);
    EXPECT_NE(chapter.find("chapter 2: the half turn is the only best first move in more than half its levels"),
              std::string::npos);
    const std::string last = Joined(result.rows[3].playProblems);
    EXPECT_NE(last.find("ends in the same position as level 12"), std::string::npos) << last;
    EXPECT_NE(last.find("is level 12 or its mirror image"), std::string::npos) << last;
    // Each measure stands on the level's line.
    const std::string text = LevelCheckText(result);
    EXPECT_NE(text.find("first L|R|F dead|dead|3 (F only best) (L and R dead)"), std::string::npos) << text;
    EXPECT_NE(text.find("greedy "), std::string::npos);
    EXPECT_NE(text.find("jobs "), std::string::npos);
}

TEST(LevelCheck, IdeaListThatDoesNotRead) {
    LevelCheckOptions options;
    options.ideas = "1\tfloor\tSlide along the floor.\nsecond line without tabs\n1\tagain\tTwice.\n";
    const LevelCheckResult result = CheckLevelTable(Table("1\tEscape\t1|2|3\tPlayer|0_0;Door|0_6;\n"), options);
    EXPECT_EQ(Joined(result.tableProblems),
              "idea line 2 does not read: second line without tabs; idea line 3 repeats level 1");
}

#if defined(__linux__)
// Pinned to one core (as taskset pins a CI run), the check takes one thread, not one per core of the
// machine; threads asked for are taken as they are.
TEST(LevelCheck, ThreadsFollowTheCoresTheProcessMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = LevelCheckThreads({});
    LevelCheckOptions three;
    three.threads = 3;
    const unsigned asked = LevelCheckThreads(three);
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(pinned, 1u);
    EXPECT_EQ(asked, 3u);
}
#endif

}  // namespace
