// levelgen CHAPTER SEED TRIES [MIN_OPTIMUM]
// Throws random layouts of a chapter's pieces on the board, lets them settle, keeps the passable ones
// that need at least MIN_OPTIMUM quarter turns and cannot be passed by half turns, puts stars on the
// hero's shortest road and prints one candidate per line:
//   optimum states dead thresholds mode layout
// A designer picks from the output; the level table is written by hand.
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/level_solver.h"

namespace {

struct Recipe {
    LevelMode mode;
    int fixedMin, fixedMax, oneSideMax, looseMax, policeMax, trackMax, coinMin, coinMax, starMax;
    bool door;
};

Recipe RecipeFor(int chapter, std::mt19937& rng) {
    auto coin = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng) == 0; };
    switch (chapter) {
        case 1: return {LevelMode::Escape, 3, 9, 0, 0, 0, 0, 0, 0, 0, true};
        case 2: return {LevelMode::Escape, 3, 8, 0, 3, 0, 0, 0, 0, 3, true};
        case 3: return {LevelMode::Escape, 2, 7, 0, 1, 0, 3, 0, 0, 3, true};
        case 4:
            if (coin(3)) return {LevelMode::Escape, 3, 7, 0, 1, 3, 0, 0, 0, 2, true};
            return {LevelMode::Collect, 2, 7, 0, 1, 2, 0, 2, 4, 0, false};
        default:
            if (coin(2)) return {LevelMode::Escape, 2, 6, 2, 2, 2, 2, 0, 0, 2, true};
            return {LevelMode::Collect, 2, 6, 2, 1, 2, 2, 2, 4, 0, coin(2)};
    }
}

std::string Cell(int r, int c) { return std::to_string(r) + "_" + std::to_string(c); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: levelgen CHAPTER SEED TRIES [MIN_OPTIMUM]\n");
        return 2;
    }
    const int chapter = std::atoi(argv[1]);
    std::mt19937 rng(static_cast<unsigned>(std::atoi(argv[2])));
    const int tries = std::atoi(argv[3]);
    const int minOpt = argc > 4 ? std::atoi(argv[4]) : 2;
    const int n = LevelSolver::BOARD_SIZE;
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(rng); };
    std::set<std::string> seen;
    for (int attempt = 0; attempt < tries; ++attempt) {
        Recipe rc = RecipeFor(chapter, rng);
        std::vector<int> cells(n * n);
        for (int i = 0; i < n * n; ++i) cells[i] = i;
        std::shuffle(cells.begin(), cells.end(), rng);
        size_t next = 0;
        auto take = [&]() {
            int v = cells[next++];
            return Cell(v / n, v % n);
        };
        std::string layout = "Player|" + take() + ";";
        if (rc.door) layout += "Door|" + take() + ";";
        for (int i = pick(rc.fixedMin, rc.fixedMax); i > 0; --i) layout += "StaticBoard|" + take() + ";";
        for (int i = pick(0, rc.oneSideMax); i > 0; --i)
            layout += std::string(pick(0, 1) ? "OneSideBoardHorizontal|" : "OneSideBoardVertical|") + take() + ";";
        for (int i = pick(0, rc.looseMax); i > 0; --i) layout += "MovableBoard|" + take() + ";";
        for (int i = pick(0, rc.policeMax); i > 0; --i) layout += "Police|" + take() + ";";
        for (int i = pick(chapter == 3 ? 1 : 0, rc.trackMax); i > 0; --i) {
            int v = cells[next++];
            int r = v / n, c = v % n;
            int len = pick(1, 4);
            if (pick(0, 1)) {
                int s = std::max(0, c - pick(0, len)), e = std::min(n - 1, s + len);
                layout += "LimitedMovableBoard|" + Cell(r, c) + "_" + Cell(r, s) + "_" + Cell(r, e) + ";";
            } else {
                int s = std::max(0, r - pick(0, len)), e = std::min(n - 1, s + len);
                layout += "LimitedMovableBoard|" + Cell(r, c) + "_" + Cell(s, c) + "_" + Cell(e, c) + ";";
            }
        }
        for (int i = pick(rc.coinMin, rc.coinMax); i > 0; --i) layout += "Coin|" + take() + ";";
        const char* mode = rc.mode == LevelMode::Collect ? "Collect" : "Escape";
        auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
        if (!read) continue;
        auto solver = LevelSolver::FromLayout(*read);
        if (!solver) continue;
        // Let the pieces come to rest before the first move; drop layouts where that already matters.
        BoardPosition settled = solver->Settle(solver->start());
        if (settled.passed || settled.coinsTaken > 0) continue;
        bool lost = false;
        for (const RulesPiece& p : settled.pieces) lost |= !p.alive;
        if (lost) continue;
        auto read2 = LayoutReader::ReadLevel(mode, "1|2|3", solver->LayoutOf(settled));
        if (!read2) continue;
        auto level = LevelSolver::FromLayout(*read2);
        if (!level) continue;
        SolveReport report = level->Solve(300000);
        if (!report.solvable || report.boundReached || report.optimum < minOpt) continue;
        // Stars on cells the hero crosses on its shortest road and nothing else crosses first.
        std::vector<CellPos> road;
        BoardPosition before = level->start();
        for (const BoardPosition& after : level->Replay(report.solution)) {
            for (size_t i = 0; i < before.pieces.size(); ++i)
                if (before.pieces[i].kind == FilledObjType::Player && before.pieces[i].alive)
                    for (CellPos c : CellsCrossed(before.pieces[i].at, after.pieces[i].at)) road.push_back(c);
            before = after;
        }
        std::string final = level->LayoutOf(level->start());
        std::shuffle(road.begin(), road.end(), rng);
        int stars = pick(rc.starMax > 0 ? 1 : 0, rc.starMax);
        std::vector<CellPos> placed;
        for (CellPos c : road) {
            if (static_cast<int>(placed.size()) >= stars) break;
            if (std::find(placed.begin(), placed.end(), c) != placed.end()) continue;
            std::string with = final + "Star|" + Cell(c.row, c.col) + ";";
            auto r3 = LayoutReader::ReadLevel(mode, "1|2|3", with);
            auto l3 = r3 ? LevelSolver::FromLayout(*r3) : LayoutResult<LevelSolver>::Fail("");
            if (!l3) continue;
            auto boards = l3->Replay(report.solution);
            if (boards.empty() || boards.back().starsTaken != static_cast<int>(placed.size()) + 1) continue;
            final = with;
            placed.push_back(c);
        }
        if (!seen.insert(final).second) continue;
        const int o = report.optimum, m = std::max(1, (o + 2) / 3);
        std::printf("%d %zu %zu %d|%d|%d %s %s\n", o, report.reachable, report.dead, o, o + m, o + m + std::max(2, m),
                    mode, final.c_str());
    }
    return 0;
}
