// The rules of a good level: the budget rule, the spinner, the greedy player, what each first move
// leaves, the pieces' jobs, stars in reach, a Collect level's door and how a level ends.
#include "board/level_quality.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/star_budget.h"

namespace {

LevelLayout Layout(const char* mode, const char* layout, const char* budgets = "1|2|3") {
    auto read = LayoutReader::ReadLevel(mode, budgets, layout);
    EXPECT_TRUE(read.ok()) << read.error();
    return *read;
}

LevelSolver Level(const char* mode, const char* layout) {
    auto solver = LevelSolver::FromLayout(Layout(mode, layout));
    EXPECT_TRUE(solver.ok()) << solver.error();
    return *solver;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<std::string> Rules(const LevelQuality& q) {
    std::vector<std::string> rules;
    for (const QualityFailure& f : q.failures) rules.push_back(f.rule);
    return rules;
}

long Count(const LevelQuality& q, const std::string& rule) {
    const std::vector<std::string> rules = Rules(q);
    return std::count(rules.begin(), rules.end(), rule);
}

// The hero on the floor, the door at the floor's far end: one swipe left.
constexpr const char* FLOOR = "Player|0_0;Door|0_6;";
// The door hangs under a block; a loose block beside the hero and three stars (a level of the first
// table that a half turn and then one way passed).
constexpr const char* HALF_THEN_SPIN =
    "Player|0_5;Door|1_1;StaticBoard|3_4;StaticBoard|5_5;MovableBoard|0_3;MovableBoard|0_4;Star|1_5;Star|1_2;Star|2_5;";
// A loose block beside the door that either first swipe sends into it, shutting it for good.
constexpr const char* BLOCK_INTO_DOOR =
    "Player|0_6;Door|3_3;StaticBoard|2_5;StaticBoard|6_3;MovableBoard|3_5;Star|4_6;";
// Nine quarter turns through two ledges; nothing spins through it.
constexpr const char* LEDGES =
    "Player|4_6;Door|5_5;StaticBoard|2_0;StaticBoard|6_3;StaticBoard|1_4;StaticBoard|3_6;StaticBoard|4_5;";

TEST(LevelQualityBudgets, OneRuleForEveryOptimum) {
    const struct {
        int optimum;
        std::array<int, 3> budgets;
    } cases[] = {{1, {1, 3, 4}},  {4, {4, 6, 7}},     {6, {6, 8, 9}},
                 {7, {7, 9, 11}}, {10, {10, 13, 15}}, {13, {13, 17, 20}}};
    for (const auto& c : cases) EXPECT_EQ(StarBudgets(c.optimum), c.budgets) << c.optimum;
    for (int optimum = 0; optimum <= 40; ++optimum)
        EXPECT_TRUE(StarBudgetProblems(StarBudgets(optimum), optimum).empty()) << optimum;
}

TEST(LevelQualityBudgets, EachBrokenPartIsNamed) {
    const struct {
        std::array<int, 3> budgets;
        int optimum;
        const char* first;  // the start of the first problem, "" for none
    } cases[] = {
        {{4, 6, 8}, 4, ""},                     // a wider one-star margin is allowed
        {{5, 7, 9}, 4, "three-star budget 5"},  // three stars must be the optimum
        {{2, 3, 4}, 2, "one-star budget 4 is less than the optimum + 3"},
        {{10, 12, 14}, 10, "one-star budget 14 is less than 1.5 x"},
        {{4, 5, 7}, 4, "two-star budget 5 is not half way"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> p = StarBudgetProblems(c.budgets, c.optimum);
        if (std::string(c.first).empty()) {
            EXPECT_TRUE(p.empty()) << p.front();
        } else {
            ASSERT_FALSE(p.empty()) << c.first;
            EXPECT_EQ(p.front().rfind(c.first, 0), 0u) << p.front();
        }
    }
}

TEST(LevelQualitySpinner, OneWayWithUpToTwoHalfTurnsAndAlternations) {
    // Along the floor at once; the other way needs a half turn to face the door.
    const std::vector<std::string> floor = SpinnerPasses(Level("Escape", FLOOR), 3);
    EXPECT_TRUE(Has(floor, "L")) << floor.size();
    EXPECT_TRUE(Has(floor, "R F"));
    EXPECT_FALSE(Has(floor, "R R R R")) << "four quarter turns are over a budget of three";
    EXPECT_TRUE(Has(SpinnerPasses(Level("Escape", FLOOR), 4), "R R R R"));
    EXPECT_TRUE(SpinnerPasses(Level("Escape", FLOOR), 0).empty()) << "a budget of nothing passes nothing";
    // A half turn first and then one way: the pattern the old check missed.
    const std::vector<std::string> half = SpinnerPasses(Level("Escape", HALF_THEN_SPIN), 6);
    EXPECT_TRUE(Has(half, "F L L L"));
    EXPECT_TRUE(Has(half, "F R R R"));
    // A half turn before every quarter turn, more than two half turns in all.
    EXPECT_TRUE(Has(SpinnerPasses(Level("Escape", BLOCK_INTO_DOOR), 6), "F R F R F R"));
    EXPECT_TRUE(SpinnerPasses(Level("Escape", LEDGES), 14).empty());
}

TEST(LevelQualityGreedy, HeadsForTheDoorAndDrawsTiesBySeed) {
    // Nearest to the door is the door: every game passes.
    const GreedyPlay floor = PlayGreedy(Level("Escape", FLOOR), 4, 200, 1);
    EXPECT_EQ(floor.games, 200);
    EXPECT_EQ(floor.passes, 200);
    // The ledges lead away from the door before they lead into it.
    EXPECT_EQ(PlayGreedy(Level("Escape", LEDGES), 14, 200, 1).passes, 0);
    // Here ties decide: some games pass, some do not, and the seed gives the same games again.
    const LevelSolver tied = Level("Escape", BLOCK_INTO_DOOR);
    const GreedyPlay a = PlayGreedy(tied, 6, 200, 7), b = PlayGreedy(tied, 6, 200, 7);
    EXPECT_GT(a.passes, 0);
    EXPECT_LT(a.passes, 200);
    EXPECT_EQ(a.passes, b.passes);
    // No budget: no move, no pass.
    EXPECT_EQ(PlayGreedy(Level("Escape", FLOOR), 0, 10, 1).passes, 0);
}

TEST(LevelQualityGreedy, BoundByLevelNumber) {
    EXPECT_EQ(GreedyLimit(9), 1.0);
    EXPECT_EQ(GreedyLimit(10), 1.0 / 5);
    EXPECT_EQ(GreedyLimit(18), 1.0 / 5);
    EXPECT_EQ(GreedyLimit(19), 1.0 / 20);
    EXPECT_EQ(GreedyLimit(45), 1.0 / 20);
}

TEST(LevelQualityFirstMoves, WhatEachOpeningLeaves) {
    // Either swipe sends the loose block into the door: only the half turn keeps the level alive.
    const LevelQuality shut = MeasureLevelQuality(Layout("Escape", BLOCK_INTO_DOOR, "3|5|6"), {3, 5, 6});
    EXPECT_EQ(shut.firstMoveOptimum, (std::array<int, 3>{-1, -1, 3}));
    EXPECT_TRUE(shut.bothQuarterTurnsDead);
    EXPECT_TRUE(shut.halfTurnOnlyBest);
    // Along the floor: every opening passes in one (the half turn puts the hero under the ceiling's
    // corner, one quarter turn from the door).
    const LevelQuality floor = MeasureLevelQuality(Layout("Escape", FLOOR, "1|3|4"), {1, 3, 4});
    EXPECT_EQ(floor.firstMoveOptimum[0], 1);
    EXPECT_FALSE(floor.halfTurnOnlyBest);
    EXPECT_FALSE(floor.bothQuarterTurnsDead);
}

TEST(LevelQualityFirstMoves, SolvingFromALaterBoardCountsWhatIsLeft) {
    const LevelSolver level = Level("Escape", LEDGES);
    const SolveReport whole = level.Solve();
    ASSERT_TRUE(whole.solvable);
    BoardPosition at = level.start();
    int spent = 0;
    for (size_t i = 0; i + 1 < whole.solution.size(); ++i) {
        at = level.Step(at, whole.solution[i]);
        spent += whole.solution[i] == TurnMove::Half ? 0 : 1;
        EXPECT_EQ(level.StartingAt(at).Solve().optimum, whole.optimum - spent) << i;
    }
}

TEST(LevelQualityJobs, APieceThatChangesNothingIsNamed) {
    // The block at 5_3 stands where no road meets it.
    const char* idle = "Player|0_1;Door|4_5;StaticBoard|0_6;StaticBoard|5_3;StaticBoard|5_0;";
    const LevelQuality q = MeasureLevelQuality(Layout("Escape", idle, "2|4|5"), {2, 4, 5});
    ASSERT_EQ(q.jobs.size(), 4u);
    for (const PieceJob& j : q.jobs) EXPECT_EQ(j.needed, j.piece != "StaticBoard at 5_3") << j.piece << ": " << j.job;
    EXPECT_EQ(Count(q, "jobs"), 1);
    // The hero is always needed; so is the block that stops it under the door.
    EXPECT_EQ(q.jobs[0].job, "the level cannot be played without it");
    EXPECT_NE(q.jobs[1].job.find("optimum"), std::string::npos) << q.jobs[1].job;
    // Without the measure of jobs, nothing is said of them.
    QualityOptions off;
    off.jobs = false;
    const LevelQuality q2 = MeasureLevelQuality(Layout("Escape", idle, "2|4|5"), {2, 4, 5}, off);
    EXPECT_TRUE(q2.jobs.empty());
    EXPECT_EQ(Count(q2, "jobs"), 0);
}

TEST(LevelQualityStars, EveryStarWithinTheTwoStarBudget) {
    // The star on the floor lies on the road; the one in the top corner is a detour: a half turn lifts
    // the hero to the ceiling, R slides it into the corner and R again drops it into the door.
    const char* layout = "Player|0_0;Door|0_6;Star|0_3;Star|6_6;";
    const LevelQuality q = MeasureLevelQuality(Layout("Escape", layout, "1|2|4"), {1, 2, 4});
    EXPECT_EQ(q.starCost, (std::vector<int>{1, 2}));
    EXPECT_EQ(Count(q, "stars"), 0);
    const LevelQuality tight = MeasureLevelQuality(Layout("Escape", layout, "1|1|4"), {1, 1, 4});
    ASSERT_EQ(Count(tight, "stars"), 1);
    EXPECT_NE(tight.failures.back().text.find("6_6"), std::string::npos);
    // The loose block falls through the star before the hero can reach it: it is never the hero's.
    const LevelQuality under = MeasureLevelQuality(
        Layout("Escape", "Player|0_0;Door|0_6;StaticBoard|1_0;StaticBoard|1_2;MovableBoard|2_1;Star|1_1;", "1|3|4"),
        {1, 3, 4});
    EXPECT_EQ(under.starCost, (std::vector<int>{-1}));
    ASSERT_EQ(Count(under, "stars"), 1);
    for (const QualityFailure& f : under.failures)
        if (f.rule == "stars") EXPECT_EQ(f.text, "the star at 1_1 is taken on no road that passes");
}

TEST(LevelQualityDoor, ACollectLevelsDoorMustNotBeTheShortWay) {
    // The door lies on the floor beside the hero; the coin waits in the top corner.
    const char* layout = "Player|0_0;Door|0_6;Coin|6_6;";
    const LevelQuality near = MeasureLevelQuality(Layout("Collect", layout, "1|3|4"), {1, 3, 4});
    EXPECT_EQ(near.doorPassCost, 1);
    EXPECT_TRUE(Has(Rules(near), "door"));
    // Without a door there is nothing to say.
    const LevelQuality none = MeasureLevelQuality(Layout("Collect", "Player|0_0;Coin|6_6;", "2|4|5"), {2, 4, 5});
    EXPECT_EQ(none.doorPassCost, -1);
    EXPECT_FALSE(Has(Rules(none), "door"));
}

TEST(LevelQualityFinal, MirrorImagesEndTheSame) {
    const char* left = "Player|0_1;Door|4_5;StaticBoard|0_6;StaticBoard|5_0;";
    const char* right = "Player|0_5;Door|4_1;StaticBoard|0_0;StaticBoard|5_6;";
    const LevelQuality a = MeasureLevelQuality(Layout("Escape", left, "2|4|5"), {2, 4, 5});
    const LevelQuality b = MeasureLevelQuality(Layout("Escape", right, "2|4|5"), {2, 4, 5});
    EXPECT_FALSE(a.finalPosition.empty());
    EXPECT_EQ(a.finalPosition, b.finalPosition);
    const LevelQuality c = MeasureLevelQuality(Layout("Escape", FLOOR, "1|3|4"), {1, 3, 4});
    EXPECT_NE(a.finalPosition, c.finalPosition);
}

TEST(LevelQuality, ABadLayoutIsOneFailureNotACrash) {
    const LevelQuality q = MeasureLevelQuality(Layout("Escape", "Player|0_0;Door|9_9;"), {1, 3, 4});
    ASSERT_EQ(q.failures.size(), 1u);
    EXPECT_EQ(q.failures[0].rule, "solve");
    const LevelQuality shut = MeasureLevelQuality(
        Layout("Escape", "Player|0_0;Door|3_3;StaticBoard|2_3;StaticBoard|4_3;StaticBoard|3_2;StaticBoard|3_4;"),
        {1, 3, 4});
    ASSERT_FALSE(shut.failures.empty());
    EXPECT_EQ(shut.failures.back().text, "cannot be passed");
}

}  // namespace
