// Whether a level is a puzzle worth shipping, from its layout and its star budgets alone: the rules a
// hand-made level of the table and a level made on the device are both held to.
//
//   LevelQuality q = MeasureLevelQuality(layout, {4, 6, 7});
//   for (const QualityFailure& f : q.failures) ...   // f.rule "spinner", f.text "passes by F L L L"
//
// A level must be passed by thought, not by turning without a plan:
// - spinner: no sequence that swipes one way only, with at most two half turns anywhere in it, passes
//   within the one-star budget of quarter turns; nor does a half turn alternating with one way
//   (F L F L ..., L F L F ..., and the same with R);
// - greedy: a player who looks one move ahead and heads for the door passes seldom (greedyLimit);
// - jobs: every hero and every block matters: without it the fewest quarter turns, the number of dead
//   boards or what a spinner can pass differ;
// - stars: every star can be taken on a road within the two-star budget;
// - door: a Collect level's door, where there is one, does not pass it within the three-star budget;
// - budgets: three stars at the fewest quarter turns; the one-star budget at least three more and at
//   least one and a half times that; the two-star budget half way between, rounded up
//   (board/star_budget.h).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/level_solver.h"

// The boards a player meets, each turned out only once however many games pass through it.
class PlayGraph {
public:
    explicit PlayGraph(const LevelSolver& level);

    const BoardPosition& State(int node) const { return m_Nodes[static_cast<size_t>(node)].state; }
    bool Passed(int node) const { return m_Nodes[static_cast<size_t>(node)].state.passed; }
    // The board after the move (node 0 is the start).
    int Next(int node, TurnMove move);

private:
    struct Node {
        BoardPosition state;
        std::array<int, 3> next{-1, -1, -1};
    };
    int Add(const BoardPosition& state);

    const LevelSolver& m_Level;
    std::vector<Node> m_Nodes;
    std::unordered_map<std::string, int> m_Index;
};

// Every sequence of one quarter-turn direction with at most two half turns anywhere in it, and the
// alternations F L F L ..., L F L F ... (and with R), that pass within `budget` quarter turns. Each is
// given as played up to its pass ("F L L L"); for each kind of sequence only the first found is listed.
std::vector<std::string> SpinnerPasses(const LevelSolver& level, int budget);

struct GreedyPlay {
    int games = 0;
    int passes = 0;
    double rate() const { return games > 0 ? double(passes) / games : 0.0; }
};

// The greedy player: takes a move that passes if there is one, else the move (L, R or F) that leaves a
// hero nearest its target by rows + columns (the door; in a Collect level the nearest coin left, else
// the door), ties drawn at random. A game ends at the pass, when `budget` quarter turns are spent, or
// after 4 x `budget` moves. The same seed gives the same games everywhere (std::mt19937_64).
GreedyPlay PlayGreedy(const LevelSolver& level, int budget, int games, uint64_t seed);

// The most the greedy player may pass a level, by its number: no bound up to level 9, 1 in 5 after it,
// 1 in 20 from the third chapter on (level 19).
double GreedyLimit(int level);

// The fewest quarter turns of a pass on which a hero takes each star of the level (in the order of
// start().stars; -1 when no pass takes it), and of a pass by a hero at the door (-1 when none).
struct PassCosts {
    std::vector<int> star;
    int door = -1;
};
PassCosts FindPassCosts(const LevelSolver& level, size_t maxStates = LevelSolver::DEFAULT_MAX_STATES);

// What one hero or block does for its level: what differs when it is taken off.
struct PieceJob {
    std::string piece;  // "MovableBoard at 0_3"
    bool needed = false;
    std::string job;  // "without it the optimum is 3, not 5"; "none" when nothing differs
};

struct LevelQuality {
    SolveReport report;
    std::vector<std::string> spinnerPasses;
    GreedyPlay greedy;
    // Fewest quarter turns that pass the level when it opens with L, R or F (the opening L counted);
    // -1 when that first move leaves the level dead.
    std::array<int, 3> firstMoveOptimum{-1, -1, -1};
    bool halfTurnOnlyBest = false;
    bool bothQuarterTurnsDead = false;
    std::vector<PieceJob> jobs;
    // Per star of the layout, in layout order: the fewest quarter turns of a pass on which a hero takes
    // it; -1 when no pass takes it.
    std::vector<int> starCost;
    // Collect levels with a door: the fewest quarter turns of a pass by the door; -1 when none.
    int doorPassCost = -1;
    // The board after the shortest solution, as the player sees it (doors and the pieces that move, by
    // kind, police counted as loose blocks), mirror images made one: equal for two levels that end the
    // same way.
    std::string finalPosition;

    struct Failure {
        std::string rule;  // "spinner", "greedy", "jobs", "stars", "door", "budgets", "solve"
        std::string text;
    };
    std::vector<Failure> failures;
    bool ok() const { return failures.empty(); }
};
using QualityFailure = LevelQuality::Failure;

struct QualityOptions {
    // The level's number decides the greedy player's bound; a level made on the device is held as the
    // last of the table.
    int level = 45;
    int greedyGames = 200;
    uint64_t greedySeed = 26;
    size_t maxStates = LevelSolver::DEFAULT_MAX_STATES;
    int boardSize = LevelSolver::BOARD_SIZE;
    // The piece jobs take a search per piece; off leaves `jobs` empty and checks nothing of them.
    bool jobs = true;
};

// Measures the level and lists every rule it breaks. Budgets are three, two, one star.
LevelQuality MeasureLevelQuality(const LevelLayout& layout, const std::array<int, 3>& budgets,
                                 const QualityOptions& options = {});
