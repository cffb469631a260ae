// What makes a made level a puzzle worth a day, checked in small steps so that the checks can run
// between frames:
//   - it needs between 5 and 12 quarter turns, and its star budgets follow the game's rule;
//   - no spinner passes it within its one-star budget: one quarter-turn direction again and again with at
//     most two half turns anywhere in it, nor a half turn alternating with one direction;
//   - the greedy player (heads for the door, or the nearest coin, one move ahead) passes it at most one
//     time in twenty over its seeded games;
//   - every hero and every block has a job: without it the proof (fewest quarter turns, boards, dead
//     boards) or what a spinner can do changes;
//   - every star is taken on a way that earns two stars;
//   - a Collect level's door does not pass it within its three-star budget.
// Each step is bounded: a proof searches at most MAX_STATES boards (a level that needs more is not
// taken), a spinner step plays one family of sequences, a greedy step a few games.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/level_generator.h"
#include "board/level_solver.h"

class DailyLevelChecks {
public:
    static constexpr int MIN_OPTIMUM = 5;
    static constexpr int MAX_OPTIMUM = 12;
    // Boards one proof may search: a slice of a frame on a phone.
    static constexpr size_t MAX_STATES = 4000;
    static constexpr int GREEDY_GAMES = 200;
    static constexpr int GREEDY_MAX_PASSES = GREEDY_GAMES / 20;
    static constexpr int GREEDY_GAMES_PER_STEP = 5;

    explicit DailyLevelChecks(GeneratedLevel level);

    // Runs the next check (or a part of one); false once there is nothing left to run.
    bool Step();
    // The work of the last step in boards looked at (a move played counts three: it is the slower
    // full rule, not the search's packed one).
    long lastCost() const { return m_LastCost; }
    // Runs every check left.
    void Finish();
    bool done() const { return !m_Problem.empty() || m_Steps.empty(); }
    bool passed() const { return m_Problem.empty() && m_Steps.empty(); }
    // The first rule the level broke; empty while none.
    const std::string& problem() const { return m_Problem; }
    // The star budgets of the level's optimum.
    const std::array<int, 3>& budgets() const { return m_Budgets; }
    const GeneratedLevel& level() const { return m_Level; }
    // The greedy player's passes over its games (known once its steps ran).
    int greedyPasses() const { return m_GreedyPasses; }

private:
    using CheckStep = std::function<std::string()>;
    // Steps that set *passes when a spinner passes the level, placed at the front of the queue.
    void PushSpinnerSteps(std::shared_ptr<const LevelSolver> level, std::shared_ptr<bool> passes);
    void QueueJobSteps();

    GeneratedLevel m_Level;
    std::array<int, 3> m_Budgets{};
    std::deque<CheckStep> m_Steps;
    std::string m_Problem;
    int m_GreedyPasses = 0;
    long m_Cost = 0;
    long m_LastCost = 0;
};

// True when the level is passed by repeating one direction with half turns at the given quarter-turn
// counts (-1 for none), before more than `budget` quarter turns are spent.
// Each adds the moves it played to *moves when given.
bool PassesSpinning(const LevelSolver& level, TurnMove dir, int firstHalf, int secondHalf, int budget,
                    long* moves = nullptr);
// True when a half turn alternating with `dir` passes (halfFirst: F L F L ..., else L F L F ...).
bool PassesAlternating(const LevelSolver& level, TurnMove dir, bool halfFirst, int budget, long* moves = nullptr);

// One game of the greedy player; true when it passes within `budget` quarter turns.
bool GreedyPasses(const LevelSolver& level, int budget, engine::RandomStream& rng, long* moves = nullptr);

// The cost of one move played by the full rule, in boards of the search.
constexpr long MOVE_COST = 3;
