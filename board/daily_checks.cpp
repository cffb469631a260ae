#include "board/daily_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "board/filled_obj_type.h"
#include "board/layout_reader.h"
#include "board/star_budget.h"
#include "frame/enum_names.h"

namespace {

// The pieces that must each earn their place, as the table's checker counts them.
bool IsHeroOrBlock(FilledObjType kind) {
    return kind == FilledObjType::Player || IsFixedKind(kind) || IsMoverKind(kind);
}

}  // namespace

QualityOptions DailyLevelChecks::Options() {
    QualityOptions options;
    options.level = HELD_AS_LEVEL;
    return options;
}

DailyLevelChecks::DailyLevelChecks(GeneratedLevel level) : m_Level(std::move(level)) {
    const int optimum = m_Level.report.optimum;
    m_Budgets = StarBudgets(optimum);
    if (optimum < MIN_OPTIMUM || optimum > MAX_OPTIMUM) {
        m_Problem = "optimum: needs " + std::to_string(optimum) + " quarter turns, not " + std::to_string(MIN_OPTIMUM) +
                    " to " + std::to_string(MAX_OPTIMUM);
        return;
    }
    auto read = LayoutReader::ReadLevel(m_Level.modeText(), StarBudgetText(m_Budgets), m_Level.layout);
    auto solver = read ? LevelSolver::FromLayout(*read) : LayoutResult<LevelSolver>::Fail(read.error());
    if (!solver) {
        m_Problem = "solve: " + solver.error();
        return;
    }
    m_Layout = *read;
    for (const std::string& p : StarBudgetProblems(m_Budgets, optimum)) {
        m_Problem = "budgets: " + p;
        return;
    }
    auto shared = std::make_shared<const LevelSolver>(std::move(solver.value()));
    const long boards = static_cast<long>(m_Level.report.reachable) + 1;
    const int one = m_Budgets[2];

    m_Steps.push_back([this, shared, one, boards] {
        m_Spinners = SpinnerPasses(*shared, one);
        m_Cost += boards * MOVE_COST;
        return m_Spinners.empty() ? std::string()
                                  : "spinner: passes within its one-star budget by " + m_Spinners.front();
    });
    m_Steps.push_back([this, shared, one, boards] {
        const QualityOptions o = Options();
        m_Greedy = PlayGreedy(*shared, one, o.greedyGames, o.greedySeed * 1000003u + static_cast<uint64_t>(o.level));
        // The games share the boards they meet: the work is that of the level's boards and a walk a game.
        m_Cost += boards * MOVE_COST + o.greedyGames * 4L * one;
        const double limit = GreedyLimit(o.level);
        if (m_Greedy.passes <= limit * m_Greedy.games) return std::string();
        return "greedy: the greedy player passes " + std::to_string(m_Greedy.passes) + " of " +
               std::to_string(m_Greedy.games) + " games";
    });
    m_Steps.push_back([this, shared] {
        // Stars stand on the shortest road, and each counts only when that road takes it: a pass in the
        // optimum takes every star, well inside the two-star budget.
        const std::vector<BoardPosition> boards = shared->Replay(m_Level.report.solution);
        m_Cost += static_cast<long>(boards.size()) * MOVE_COST;
        const int stars = static_cast<int>(shared->start().stars.size());
        if (stars > 0 && (boards.empty() || boards.back().starsTaken != stars))
            return std::string("stars: the shortest road does not take every star");
        return std::string();
    });
    if (m_Layout.mode == LevelMode::Collect && !shared->doors().empty())
        m_Steps.push_back([this] {
            // The same board where only the door passes: no pass by the door can be shorter than that
            // board's optimum, so the door is not the short way when that is beyond three stars.
            LevelLayout escape = m_Layout;
            escape.mode = LevelMode::Escape;
            escape.maxCoinCount = 0;
            auto door = LevelSolver::FromLayout(escape);
            if (!door) return std::string();
            const SolveReport r = door->Solve(MAX_STATES);
            m_Cost += static_cast<long>(r.reachable) + 1;
            if (r.boundReached) return std::string("door: its pass by the door is beyond the search");
            if (r.solvable && r.optimum <= m_Budgets[0])
                return "door: the door passes it in " + std::to_string(r.optimum) + " quarter turns";
            return std::string();
        });
    QueueJobSteps(shared);
}

void DailyLevelChecks::QueueJobSteps(std::shared_ptr<const LevelSolver> level) {
    const int one = m_Budgets[2];
    for (size_t i = 0; i < m_Layout.filledObjs.size(); ++i) {
        const FilledObjConfigPtr& config = m_Layout.filledObjs[i];
        if (!config || !IsHeroOrBlock(config->type)) continue;
        const std::string piece = GameFrame::EnumToString(config->type) + " at " + std::to_string(config->row) + "_" +
                                  std::to_string(config->col);
        LevelLayout without = m_Layout;
        without.filledObjs.erase(without.filledObjs.begin() + static_cast<std::ptrdiff_t>(i));
        auto variant = std::make_shared<std::optional<LevelSolver>>();
        auto report = std::make_shared<SolveReport>();
        // First the proof without the piece; only when that is the same, what a spinner does without it.
        m_Steps.push_back([this, without, variant, report, one, piece] {
            auto other = LevelSolver::FromLayout(without);
            // Without it the level cannot even be set up (the last hero): it is needed.
            if (!other) return std::string();
            *report = other->Solve(MAX_STATES);
            m_Cost += static_cast<long>(report->reachable) + 1;
            const SolveReport& mine = m_Level.report;
            // A level too big to tell within the bound is not taken: its piece's job cannot be shown.
            if (report->boundReached) return "jobs: without " + piece + " the search reaches its bound";
            if (!report->solvable || report->optimum != mine.optimum || report->dead != mine.dead) return std::string();
            *variant = std::move(other.value());
            m_Steps.push_front([this, variant, report, one, piece] {
                const std::vector<std::string> spin = SpinnerPasses(**variant, one);
                m_Cost += (static_cast<long>(report->reachable) + 1) * MOVE_COST;
                if (spin != m_Spinners) return std::string();
                return "jobs: " + piece + " has no job: without it the level plays the same";
            });
            return std::string();
        });
    }
}

bool DailyLevelChecks::Step() {
    if (done()) return false;
    CheckStep step = std::move(m_Steps.front());
    m_Steps.pop_front();
    const long before = m_Cost;
    m_Problem = step();
    // Every step costs something, even one that found its answer at once.
    m_LastCost = std::max(1L, m_Cost - before);
    if (!m_Problem.empty()) m_Steps.clear();
    return !done();
}

void DailyLevelChecks::Finish() {
    while (Step()) {
    }
}
