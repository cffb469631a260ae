#include "board/daily_checks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "board/layout_reader.h"
#include "board/star_budget.h"
#include "frame/enum_names.h"

namespace {

constexpr const char* ANY_STARS = "1|2|3";

std::shared_ptr<const LevelSolver> Read(LevelMode mode, const std::string& layout, std::string* why = nullptr) {
    auto read = LayoutReader::ReadLevel(mode == LevelMode::Collect ? "Collect" : "Escape", ANY_STARS, layout);
    if (!read) {
        if (why) *why = read.error();
        return nullptr;
    }
    auto solver = LevelSolver::FromLayout(*read);
    if (!solver) {
        if (why) *why = solver.error();
        return nullptr;
    }
    return std::make_shared<const LevelSolver>(std::move(solver.value()));
}

std::vector<std::string> Entries(const std::string& layout) {
    std::vector<std::string> entries;
    for (size_t at = 0; at < layout.size();) {
        size_t end = layout.find(';', at);
        if (end == std::string::npos) end = layout.size();
        if (end > at) entries.push_back(layout.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

// Heroes and blocks must each earn their place; the door, stars and coins are the goals themselves.
bool NeedsAJob(const std::string& entry) {
    const std::string kind = entry.substr(0, entry.find('|'));
    return kind != "Door" && kind != "Star" && kind != "Coin";
}

// Row-and-column steps from the nearest hero to what it heads for: in a Collect level the nearest coin
// left, else (and in an Escape level) the nearest door. INT_MAX when there is nothing to head for.
int Distance(const LevelSolver& level, const BoardPosition& state) {
    const bool coins = level.mode() == LevelMode::Collect && !state.coins.empty();
    const std::vector<CellPos>& targets = coins ? state.coins : level.doors();
    int best = INT_MAX;
    for (const RulesPiece& p : state.pieces) {
        if (!p.alive || p.kind != FilledObjType::Player) continue;
        for (CellPos t : targets) best = std::min(best, std::abs(p.at.row - t.row) + std::abs(p.at.col - t.col));
    }
    return best;
}

}  // namespace

bool PassesSpinning(const LevelSolver& level, TurnMove dir, int firstHalf, int secondHalf, int budget, long* moves) {
    BoardPosition state = level.start();
    auto play = [&](TurnMove move) {
        if (moves) ++*moves;
        state = level.Step(state, move);
        return state.passed;
    };
    for (int turns = 0; turns <= budget; ++turns) {
        // Half turns come before the quarter turn of their count; at `budget` they come after the last.
        for (int half : {firstHalf, secondHalf})
            if (half == turns && play(TurnMove::Half)) return true;
        if (turns < budget && play(dir)) return true;
    }
    return false;
}

bool PassesAlternating(const LevelSolver& level, TurnMove dir, bool halfFirst, int budget, long* moves) {
    BoardPosition state = level.start();
    for (int move = 0, turns = 0; turns < budget; ++move) {
        const bool half = (move % 2 == 0) == halfFirst;
        if (moves) ++*moves;
        state = level.Step(state, half ? TurnMove::Half : dir);
        if (!half) ++turns;
        if (state.passed) return true;
    }
    return false;
}

bool GreedyPasses(const LevelSolver& level, int budget, engine::RandomStream& rng, long* moves) {
    BoardPosition state = level.start();
    int turns = 0;
    for (int made = 0; made < 4 * budget && turns < budget; ++made) {
        constexpr TurnMove MOVES[] = {TurnMove::Clockwise, TurnMove::CounterClockwise, TurnMove::Half};
        BoardPosition next[3];
        int best = INT_MAX, ties = 0, pick = 0;
        bool passing = false;
        for (int k = 0; k < 3 && !passing; ++k) {
            if (moves) ++*moves;
            next[k] = level.Step(state, MOVES[k]);
            if (next[k].passed) {
                passing = true;
                pick = k;
                break;
            }
            const int d = Distance(level, next[k]);
            if (d < best) {
                best = d;
                ties = 1;
                pick = k;
            } else if (d == best && rng.Range(0, ++ties) == 0) {
                // Each of the tied moves is kept with equal chance.
                pick = k;
            }
        }
        if (MOVES[pick] != TurnMove::Half) ++turns;
        if (next[pick].passed) return turns <= budget;
        state = std::move(next[pick]);
    }
    return false;
}

DailyLevelChecks::DailyLevelChecks(GeneratedLevel level) : m_Level(std::move(level)) {
    const int optimum = m_Level.report.optimum;
    m_Budgets = StarBudgets(optimum);
    if (optimum < MIN_OPTIMUM || optimum > MAX_OPTIMUM) {
        m_Problem = "needs " + std::to_string(optimum) + " quarter turns, not " + std::to_string(MIN_OPTIMUM) +
                    " to " + std::to_string(MAX_OPTIMUM);
        return;
    }
    std::string why;
    std::shared_ptr<const LevelSolver> solver = Read(m_Level.mode, m_Level.layout, &why);
    if (!solver) {
        m_Problem = "does not read: " + why;
        return;
    }
    // The budgets follow the game's one rule, and its three stars are the proven optimum.
    if (m_Budgets[0] != optimum || !(m_Budgets[0] < m_Budgets[1] && m_Budgets[1] < m_Budgets[2])) {
        m_Problem = "star budgets " + StarBudgetText(m_Budgets) + " break the rule";
        return;
    }
    // No spinner: a shared flag that the spinner steps raise.
    auto spun = std::make_shared<bool>(false);
    PushSpinnerSteps(solver, spun);
    m_Steps.push_back([spun] { return *spun ? std::string("a spinner passes it within its one-star budget") : ""; });

    for (int first = 0; first < GREEDY_GAMES; first += GREEDY_GAMES_PER_STEP)
        m_Steps.push_back([this, solver, first] {
            // Each game its own numbers, so that a step's games do not depend on how the steps are cut.
            for (int game = first; game < first + GREEDY_GAMES_PER_STEP && game < GREEDY_GAMES; ++game) {
                engine::RandomStream rng(0x6772'6565'6479'0000ull + static_cast<std::uint64_t>(game));
                long moves = 0;
                if (GreedyPasses(*solver, m_Budgets[2], rng, &moves)) ++m_GreedyPasses;
                m_Cost += moves * MOVE_COST;
            }
            if (m_GreedyPasses > GREEDY_MAX_PASSES)
                return "the greedy player passes it " + std::to_string(m_GreedyPasses) + " times in " +
                       std::to_string(GREEDY_GAMES);
            return std::string();
        });

    m_Steps.push_back([this, solver] {
        // Stars stand on the shortest road; each must be taken by a way within the two-star budget.
        const std::vector<BoardPosition> boards = solver->Replay(m_Level.report.solution);
        m_Cost += static_cast<long>(boards.size()) * MOVE_COST;
        const int stars = static_cast<int>(solver->start().stars.size());
        if (stars == 0) return std::string();
        if (boards.empty() || boards.back().starsTaken != stars ||
            static_cast<int>(m_Level.report.solution.size()) > m_Budgets[1])
            return std::string("a star cannot be taken within the two-star budget");
        return std::string();
    });

    if (m_Level.mode == LevelMode::Collect && !solver->doors().empty())
        m_Steps.push_back([this] {
            // The same board where only the door passes: it must not be the cheap way out.
            std::shared_ptr<const LevelSolver> escape = Read(LevelMode::Escape, m_Level.layout);
            if (!escape) return std::string();
            const SolveReport r = escape->Solve(MAX_STATES);
            m_Cost += static_cast<long>(r.reachable);
            if (r.solvable && r.optimum <= m_Budgets[0]) return std::string("its door passes it within three stars");
            return std::string();
        });

    QueueJobSteps();
}

void DailyLevelChecks::PushSpinnerSteps(std::shared_ptr<const LevelSolver> level, std::shared_ptr<bool> passes) {
    const int budget = m_Budgets[2];
    std::vector<CheckStep> steps;
    for (TurnMove dir : {TurnMove::Clockwise, TurnMove::CounterClockwise}) {
        // One step per place of the first half turn (none, or before quarter turn 0 to budget).
        for (int first = -1; first <= budget; ++first)
            steps.push_back([this, level, passes, dir, first, budget] {
                if (*passes) return std::string();
                long moves = 0;
                // No second half turn, then every place of it from the first one's on.
                *passes = PassesSpinning(*level, dir, first, -1, budget, &moves);
                for (int second = first; first >= 0 && second <= budget && !*passes; ++second)
                    *passes = PassesSpinning(*level, dir, first, second, budget, &moves);
                m_Cost += moves * MOVE_COST;
                return std::string();
            });
        steps.push_back([this, level, passes, dir, budget] {
            long moves = 0;
            if (!*passes)
                *passes = PassesAlternating(*level, dir, true, budget, &moves) ||
                          PassesAlternating(*level, dir, false, budget, &moves);
            m_Cost += moves * MOVE_COST;
            return std::string();
        });
    }
    m_Steps.insert(m_Steps.begin(), steps.begin(), steps.end());
}

void DailyLevelChecks::QueueJobSteps() {
    const std::vector<std::string> entries = Entries(m_Level.layout);
    for (size_t skip = 0; skip < entries.size(); ++skip) {
        if (!NeedsAJob(entries[skip])) continue;
        std::string without;
        for (size_t j = 0; j < entries.size(); ++j)
            if (j != skip) without += entries[j] + ";";
        const std::string piece = entries[skip];
        m_Steps.push_back([this, without, piece] {
            std::shared_ptr<const LevelSolver> variant = Read(m_Level.mode, without);
            // Without it the level cannot even be set up (the last hero): it is needed.
            if (!variant) return std::string();
            const SolveReport r = variant->Solve(MAX_STATES);
            m_Cost += static_cast<long>(r.reachable);
            const SolveReport& mine = m_Level.report;
            if (r.boundReached || r.solvable != mine.solvable || r.optimum != mine.optimum ||
                r.reachable != mine.reachable || r.dead != mine.dead)
                return std::string();
            // The proof is the same: the piece still has a job if it is what keeps the spinners out.
            auto spun = std::make_shared<bool>(false);
            m_Steps.push_front([spun, piece] {
                return *spun ? std::string() : "the piece " + piece + " has no job";
            });
            PushSpinnerSteps(variant, spun);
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
