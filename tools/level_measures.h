// How a level plays for a player who does not think. A level is a puzzle only when turning without a plan
// does not pass it: neither one way again and again (L L L ..., R R R ...), nor one way with a half turn
// after each (L F L F ..., R F R F ...), nor by chance, within its one-star budget of quarter turns. The
// chance is measured with a seeded random player: each input is a half turn one time in ten, otherwise a
// quarter turn left or right with equal chance, until the budget of quarter turns is spent.
//
// Within a chapter the levels must get harder: no level easier for the random player than the chapter's
// first, and the chapter's last with its highest optimum and lowest random-pass rate; from the third
// chapter on no level may pass at random more than one time in twenty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/level_solver.h"

// The four patterns of one way: "L", "R", "L F", "R F".
const std::vector<std::vector<TurnMove>>& OneWayPatterns();

// True when repeating the pattern passes the level before more than `budget` quarter turns are spent.
bool PassesByRepeating(const LevelSolver& level, const std::vector<TurnMove>& pattern, int budget);

// The patterns (as text, "L F") that pass the level within the budget.
std::vector<std::string> OneWayPasses(const LevelSolver& level, int budget);

struct RandomPlay {
    int games = 0;
    int passes = 0;
    double rate() const { return games > 0 ? double(passes) / games : 0.0; }
};

// `games` seeded games of the random player with `budget` quarter turns each. The same seed gives the same
// games on every machine: the moves come from std::mt19937_64, whose output the standard fixes.
RandomPlay PlayAtRandom(const LevelSolver& level, int budget, int games, uint64_t seed);

// One level's figures as the chapter rule reads them.
struct ChapterEntry {
    int level = 0;
    int optimum = 0;
    double randomRate = 0.0;
};

// The most a level from the third chapter on may pass at random.
constexpr double MAX_RANDOM_RATE_LATER = 1.0 / 20;
constexpr int FIRST_CHAPTER_HELD_TO_RATE = 3;
// Levels up to this number may pass one way: they teach the turn itself.
constexpr int LAST_ONE_WAY_LEVEL = 3;

// Problems of one chapter's levels (given in level order, the first being the chapter's first): each
// names its level. Empty when the chapter rises.
std::vector<std::string> ChapterRiseProblems(int chapter, const std::vector<ChapterEntry>& levels);

// A solution's shape, the same for a route and its mirror image: L and R swapped so that the first quarter
// turn is L ("R F L" and "L F R" are one shape).
std::string SolutionShape(const std::vector<TurnMove>& moves);
