/*
 * Throws random pieces on a board, lets them settle, and keeps the result only if the solver can
 * pass it and it needs enough quarter turns. The stages hand the level on as layout text, read
 * back through LayoutReader and LevelSolver::FromLayout, so a candidate is read as a table level
 * is. Try gives up at the first stage that fails. The draws share the one stream in m_Rng, so
 * adding, removing or reordering one changes what a seed produces.
 */
#include "board/level_generator.h"

#include <algorithm>
#include <vector>

#include "board/gravity.h"
#include "board/layout_reader.h"

namespace {

std::string Cell(int r, int c) { return std::to_string(r) + "_" + std::to_string(c); }

// The star texts do not change a proof; the reader needs three ascending ones.
constexpr const char* ANY_STARS = "1|2|3";

}  // namespace

LevelGenerator::LevelGenerator(int chapter, std::uint64_t seed) : m_Chapter(std::clamp(chapter, 1, 5)), m_Rng(seed) {}

// Both ends can come up: Range leaves out its upper bound, hence the + 1. When lo is above hi, lo
// wins: Pick(1, 0) asks for Range(1, 2) and gives 1.
int LevelGenerator::Pick(int lo, int hi) { return m_Rng.Range(lo, std::max(lo, hi) + 1); }

LevelRecipe LevelGenerator::RecipeFor(int chapter, engine::RandomStream& rng) {
    auto oneIn = [&rng](int n) { return rng.Range(0, n) == 0; };
    switch (chapter) {
        case 1:
            // The values follow the field order of LevelRecipe: here 3 to 9 fixed pieces and a
            // door. The fields after `door` keep their defaults, so one hero is thrown.
            return {LevelMode::Escape, 3, 9, 0, 0, 0, 0, 0, 0, 0, true};
        case 2:
            return {LevelMode::Escape, 3, 8, 0, 3, 0, 0, 0, 0, 3, true};
        case 3:
            return {LevelMode::Escape, 2, 7, 0, 1, 0, 3, 0, 0, 3, true};
        case 4:
            if (oneIn(3)) return {LevelMode::Escape, 3, 7, 0, 1, 3, 0, 0, 0, 2, true};
            return {LevelMode::Collect, 2, 7, 0, 1, 2, 0, 2, 4, 0, false};
        default:
            if (oneIn(2)) return {LevelMode::Escape, 2, 6, 2, 2, 2, 2, 0, 0, 2, true};
            return {LevelMode::Collect, 2, 6, 2, 1, 2, 2, 2, 4, 0, oneIn(2)};
    }
}

std::string LevelGenerator::ThrowLayout(const LevelRecipe& rc) {
    const int n = LevelSolver::BOARD_SIZE;
    std::vector<int> cells(n * n);
    for (int i = 0; i < n * n; ++i) cells[i] = i;
    // Dealing out shuffled cell numbers gives each piece a cell of its own without retries. A
    // recipe must not ask for more pieces than the n * n cells.
    m_Rng.Shuffle(cells);
    size_t next = 0;
    auto take = [&] {
        const int v = cells[next++];
        return Cell(v / n, v % n);
    };
    std::string layout = "Player|" + take() + ";";
    for (int i = 1; i < rc.heroes; ++i) layout += "Player|" + take() + ";";
    if (rc.door) layout += "Door|" + take() + ";";
    for (int i = Pick(rc.fixedMin, rc.fixedMax); i > 0; --i) layout += "StaticBoard|" + take() + ";";
    for (int i = Pick(0, rc.oneSideMax); i > 0; --i)
        layout += std::string(Pick(0, 1) ? "OneSideBoardHorizontal|" : "OneSideBoardVertical|") + take() + ";";
    for (int i = Pick(rc.looseMin, rc.looseMax); i > 0; --i) layout += "MovableBoard|" + take() + ";";
    for (int i = Pick(0, rc.policeMax); i > 0; --i) layout += "Police|" + take() + ";";
    // Chapter 3 gets at least one track block whatever the recipe's minimum; through Pick that 1
    // wins even over a trackMax of 0.
    for (int i = Pick(std::max(rc.trackMin, m_Chapter == 3 ? 1 : 0), rc.trackMax); i > 0; --i) {
        const int v = cells[next++];
        const int r = v / n, c = v % n;
        const int len = Pick(1, 4);
        if (Pick(0, 1)) {
            // The track starts up to `len` cells before the piece and is cut at the edges, yet
            // still holds it: on a board five wide, with c = 1, len = 3 and a draw of 2, s is
            // raised from -1 to 0 and e is 3.
            const int s = std::max(0, c - Pick(0, len)), e = std::min(n - 1, s + len);
            layout += "LimitedMovableBoard|" + Cell(r, c) + "_" + Cell(r, s) + "_" + Cell(r, e) + ";";
        } else {
            const int s = std::max(0, r - Pick(0, len)), e = std::min(n - 1, s + len);
            layout += "LimitedMovableBoard|" + Cell(r, c) + "_" + Cell(s, c) + "_" + Cell(e, c) + ";";
        }
    }
    for (int i = Pick(rc.coinMin, rc.coinMax); i > 0; --i) layout += "Coin|" + take() + ";";
    return layout;
}

std::optional<GeneratedLevel> LevelGenerator::Try(const LevelTryOptions& options) {
    ++m_Tries;
    m_LastCost = 1;
    const LevelRecipe rc = options.recipe ? *options.recipe : RecipeFor(m_Chapter, m_Rng);
    const std::string thrown = ThrowLayout(rc);
    if (options.onlyMode && *options.onlyMode != rc.mode) return std::nullopt;
    const char* mode = rc.mode == LevelMode::Collect ? "Collect" : "Escape";
    auto read = LayoutReader::ReadLevel(mode, ANY_STARS, thrown);
    if (!read) return std::nullopt;
    auto solver = LevelSolver::FromLayout(*read);
    if (!solver) return std::nullopt;
    // Let the pieces come to rest before the first move; drop layouts where that already matters.
    const BoardPosition settled = solver->Settle(solver->start());
    if (settled.passed || settled.coinsTaken > 0) return std::nullopt;
    for (const RulesPiece& p : settled.pieces)
        if (!p.alive) return std::nullopt;
    // The settled position becomes a level of its own, so the proof starts from pieces at rest.
    auto read2 = LayoutReader::ReadLevel(mode, ANY_STARS, solver->LayoutOf(settled));
    if (!read2) return std::nullopt;
    auto level = LevelSolver::FromLayout(*read2);
    if (!level) return std::nullopt;
    SolveReport report = level->Solve(options.maxStates);
    m_LastCost += static_cast<long>(report.reachable);
    // A solution from a search that hit its bound is dropped too, since that search was cut short.
    if (!report.solvable || report.boundReached || report.optimum < options.minOptimum) return std::nullopt;
    GeneratedLevel made;
    made.mode = rc.mode;
    made.layout = level->LayoutOf(level->start());
    // Must run before the report is moved away, as it replays report.solution. A recipe with stars
    // asks for at least one, but fewer may be placed.
    made.stars = PlaceStars(*level, report, mode, Pick(rc.starMax > 0 ? 1 : 0, rc.starMax), made.layout);
    made.report = std::move(report);
    return made;
}

int LevelGenerator::PlaceStars(const LevelSolver& level, const SolveReport& report, const char* mode, int stars,
                               std::string& layout) {
    // Cells the hero crosses on its shortest road.
    std::vector<CellPos> road;
    BoardPosition before = level.start();
    for (const BoardPosition& after : level.Replay(report.solution)) {
        for (size_t i = 0; i < before.pieces.size(); ++i)
            if (before.pieces[i].kind == FilledObjType::Player && before.pieces[i].alive)
                for (CellPos c : CellsCrossed(before.pieces[i].at, after.pieces[i].at)) road.push_back(c);
        before = after;
    }
    m_Rng.Shuffle(road);
    std::vector<CellPos> placed;
    for (CellPos c : road) {
        if (static_cast<int>(placed.size()) >= stars) break;
        // The road can cross a cell more than once, and each crossing is in the list.
        if (std::find(placed.begin(), placed.end(), c) != placed.end()) continue;
        // Only a star that road really takes: nothing else may cross the cell first.
        const std::string with = layout + "Star|" + Cell(c.row, c.col) + ";";
        auto read = LayoutReader::ReadLevel(mode, ANY_STARS, with);
        if (!read) continue;
        auto starred = LevelSolver::FromLayout(*read);
        if (!starred) continue;
        const auto boards = starred->Replay(report.solution);
        m_LastCost += 3 * static_cast<long>(boards.size());
        // With one star placed, the replay must end with two taken; otherwise this cell is given
        // up and `layout` stays as it was. Emptiness is tested first because back() needs an
        // element.
        if (boards.empty() || boards.back().starsTaken != static_cast<int>(placed.size()) + 1) continue;
        layout = with;
        placed.push_back(c);
    }
    return static_cast<int>(placed.size());
}
