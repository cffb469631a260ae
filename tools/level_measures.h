// How a level plays for a player who does not think, beside the rules of board/level_quality.h (the
// spinner and the greedy player): the chance that turning at random passes it within its one-star
// budget of quarter turns, measured with a seeded random player: each input is a half turn one time in
// ten, otherwise a quarter turn left or right with equal chance, until the budget is spent.
//
// Within a chapter the levels must get harder: no level easier for the random player than the chapter's
// first, and the chapter's last with its highest optimum and lowest random-pass rate; from the third
// chapter on no level may pass at random more than one time in twenty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/level_solver.h"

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
// Levels up to this number may pass by spinning and need not keep the rules of a good level: they
// teach the turn itself.
constexpr int LAST_ONE_WAY_LEVEL = 3;

// Problems of one chapter's levels (given in level order, the first being the chapter's first): each
// names its level. Empty when the chapter rises.
std::vector<std::string> ChapterRiseProblems(int chapter, const std::vector<ChapterEntry>& levels);

// A solution's shape, the same for a route and its mirror image: L and R swapped so that the first quarter
// turn is L ("R F L" and "L F R" are one shape).
std::string SolutionShape(const std::vector<TurnMove>& moves);
