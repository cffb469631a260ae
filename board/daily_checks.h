// The level of the day is held to the rules of a good level of the table (board/level_quality.h): no
// spinner, the greedy player seldom passes, every hero and block a job, every star within two stars, a
// Collect level's door not the short way, the star budgets by the one rule; and it needs between 5 and
// 12 quarter turns. The rules are those of the table's checker; what is added here is cutting them into
// steps that run between frames, each bounded: a proof searches at most MAX_STATES boards (a level that
// needs more is not taken), and every other step works on the boards of such a level. Two rules are
// asked in a cheaper form that can only be stricter: every star is taken by the shortest solution, and
// a Collect level's door is judged by the same board with the door as its only way out. The tools
// measure every day's level with the checker's rules whole (tools/daily_check.h).
#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "board/level_generator.h"
#include "board/level_quality.h"
#include "board/level_solver.h"

class DailyLevelChecks {
public:
    static constexpr int MIN_OPTIMUM = 5;
    static constexpr int MAX_OPTIMUM = 12;
    // Boards one proof may search: well inside 2 ms.
    static constexpr size_t MAX_STATES = 2000;
    // The day's level is held to the bounds of the table's last level.
    static constexpr int HELD_AS_LEVEL = 45;
    // The cost of one move played by the full rule, in boards of the search.
    static constexpr long MOVE_COST = 3;

    explicit DailyLevelChecks(GeneratedLevel level);
    // The steps hold on to this object: it stays where it was made.
    DailyLevelChecks(const DailyLevelChecks&) = delete;
    DailyLevelChecks& operator=(const DailyLevelChecks&) = delete;

    // Runs the next check (or a part of one); false once there is nothing left to run.
    bool Step();
    // Runs every check left.
    void Finish();
    bool done() const { return !m_Problem.empty() || m_Steps.empty(); }
    bool passed() const { return m_Problem.empty() && m_Steps.empty(); }
    // The first rule the level broke ("spinner: passes within ..."); empty while none.
    const std::string& problem() const { return m_Problem; }
    // The work of the last step in boards looked at (a move played counts MOVE_COST).
    long lastCost() const { return m_LastCost; }
    // The star budgets of the level's optimum.
    const std::array<int, 3>& budgets() const { return m_Budgets; }
    const GeneratedLevel& level() const { return m_Level; }
    // The greedy player's passes over its games (known once its step ran).
    const GreedyPlay& greedy() const { return m_Greedy; }

    // The options the table's checker measures a day's level with, for the same answers.
    static QualityOptions Options();

private:
    using CheckStep = std::function<std::string()>;
    void QueueJobSteps(std::shared_ptr<const LevelSolver> level);

    GeneratedLevel m_Level;
    LevelLayout m_Layout;
    std::array<int, 3> m_Budgets{};
    std::deque<CheckStep> m_Steps;
    std::string m_Problem;
    GreedyPlay m_Greedy;
    std::vector<std::string> m_Spinners;
    long m_Cost = 0;
    long m_LastCost = 0;
};
