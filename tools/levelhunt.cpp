// levelhunt LEVEL SEED TRIES MIN_OPTIMUM MAX_OPTIMUM [key=value ...]
// A designer's search for one place of the level table: throws layouts of the given mix, keeps those
// that keep every rule of a good level at that number (board/level_quality.h) with the budgets of the
// one rule, and prints one candidate per line, tab-separated:
//   optimum budgets random% greedy first-moves flags features solution layout final-position
// Keys: mode=Escape|Collect heroes=N door=0|1 fixed=A-B oneside=N loose=A-B police=N track=A-B
// coins=A-B stars=N (stars on the shortest road) detour=N (stars off it, each costing more than the
// optimum and at most the two-star budget) need=swallow (the shortest road feeds a loose block to the
// door) need=far (two heroes, and the one that passes is not the one nearer the door at the start)
// need=trap (a Collect level whose door passes it, but not within three stars).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/level_generator.h"
#include "board/level_quality.h"
#include "board/star_budget.h"
#include "tools/level_measures.h"

namespace {

void Range(const std::string& v, int& lo, int& hi) {
    const size_t dash = v.find('-');
    lo = std::atoi(v.substr(0, dash).c_str());
    hi = dash == std::string::npos ? lo : std::atoi(v.substr(dash + 1).c_str());
}

std::string Cell(CellPos p) { return std::to_string(p.row) + "_" + std::to_string(p.col); }

// A loose block or police block the door takes on the road.
bool FeedsTheDoor(const LevelSolver& level, const std::vector<TurnMove>& solution) {
    for (const BoardPosition& b : level.Replay(solution))
        for (const RulesPiece& p : b.pieces)
            if (!p.alive && p.kind != FilledObjType::Player) return true;
    return false;
}

// With two heroes: the index of the hero the door takes on the shortest road, and of the one nearer a
// door at the start.
bool FarHeroPasses(const LevelSolver& level, const std::vector<TurnMove>& solution) {
    const BoardPosition& s = level.start();
    int nearest = -1, best = 1 << 20, heroes = 0;
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        if (s.pieces[i].kind != FilledObjType::Player) continue;
        ++heroes;
        for (CellPos d : level.doors()) {
            const int dist = std::abs(d.row - s.pieces[i].at.row) + std::abs(d.col - s.pieces[i].at.col);
            if (dist < best) best = dist, nearest = static_cast<int>(i);
        }
    }
    if (heroes < 2) return false;
    const std::vector<BoardPosition> boards = level.Replay(solution);
    if (boards.empty()) return false;
    for (size_t i = 0; i < boards.back().pieces.size(); ++i)
        if (boards.back().pieces[i].kind == FilledObjType::Player && !boards.back().pieces[i].alive)
            return static_cast<int>(i) != nearest;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: levelhunt LEVEL SEED TRIES MIN_OPTIMUM MAX_OPTIMUM [key=value ...]\n");
        return 2;
    }
    const int levelNo = std::atoi(argv[1]);
    const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    const int tries = std::atoi(argv[3]);
    const int minOpt = std::atoi(argv[4]), maxOpt = std::atoi(argv[5]);
    LevelRecipe rc;
    rc.fixedMin = 2;
    rc.fixedMax = 6;
    int detour = 0;
    std::set<std::string> needs;
    for (int i = 6; i < argc; ++i) {
        const std::string a = argv[i];
        const size_t eq = a.find('=');
        const std::string k = a.substr(0, eq), v = eq == std::string::npos ? "" : a.substr(eq + 1);
        if (k == "mode")
            rc.mode = v == "Collect" ? LevelMode::Collect : LevelMode::Escape;
        else if (k == "heroes")
            rc.heroes = std::atoi(v.c_str());
        else if (k == "door")
            rc.door = v != "0";
        else if (k == "fixed")
            Range(v, rc.fixedMin, rc.fixedMax);
        else if (k == "oneside")
            rc.oneSideMax = std::atoi(v.c_str());
        else if (k == "loose")
            Range(v, rc.looseMin, rc.looseMax);
        else if (k == "police")
            rc.policeMax = std::atoi(v.c_str());
        else if (k == "track")
            Range(v, rc.trackMin, rc.trackMax);
        else if (k == "coins")
            Range(v, rc.coinMin, rc.coinMax);
        else if (k == "stars")
            rc.starMax = std::atoi(v.c_str());
        else if (k == "detour")
            detour = std::atoi(v.c_str());
        else if (k == "need")
            needs.insert(v);
        else {
            std::fprintf(stderr, "unknown key %s\n", k.c_str());
            return 2;
        }
    }
    const int chapter = (levelNo - 1) / 9 + 1;
    LevelGenerator generator(chapter, seed);
    LevelTryOptions options;
    options.minOptimum = minOpt;
    options.recipe = rc;
    options.maxStates = 200000;
    std::mt19937_64 rng(seed);
    std::set<std::string> seen;
    const char* mode = rc.mode == LevelMode::Collect ? "Collect" : "Escape";
    for (int attempt = 0; attempt < tries; ++attempt) {
        std::optional<GeneratedLevel> made = generator.Try(options);
        if (!made || made->report.optimum > maxOpt || !seen.insert(made->layout).second) continue;
        const std::array<int, 3> budgets = StarBudgets(made->report.optimum);
        std::string layout = made->layout;
        auto read = LayoutReader::ReadLevel(mode, StarBudgetText(budgets), layout);
        if (!read) continue;
        auto level = LevelSolver::FromLayout(*read);
        if (!level) continue;
        if (needs.count("swallow") && !FeedsTheDoor(*level, made->report.solution)) continue;
        if (needs.count("far") && !FarHeroPasses(*level, made->report.solution)) continue;
        if (needs.count("trap")) {
            const PassCosts c = FindPassCosts(*level, 200000);
            if (c.door < 0 || c.door <= budgets[0]) continue;
        }
        // Quick rules first: the spinner and the greedy player, before the slower jobs.
        if (levelNo > 3 && !SpinnerPasses(*level, budgets[2]).empty()) continue;
        if (PlayGreedy(*level, budgets[2], 200, 26 * 1000003u + static_cast<uint64_t>(levelNo)).passes >
            GreedyLimit(levelNo) * 200)
            continue;
        if (detour > 0) {
            // Stars the hero takes only off the shortest road.
            std::vector<CellPos> cells;
            const int n = level->size();
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const std::string at = std::to_string(r) + "_" + std::to_string(c);
                    if (layout.find("|" + at + ";") != std::string::npos ||
                        layout.find("|" + at + "_") != std::string::npos)
                        continue;
                    auto withStar = LayoutReader::ReadLevel(mode, StarBudgetText(budgets), layout + "Star|" + at + ";");
                    if (!withStar) continue;
                    auto starred = LevelSolver::FromLayout(*withStar);
                    if (!starred) continue;
                    const PassCosts pc = FindPassCosts(*starred, 200000);
                    if (!pc.star.empty() && pc.star[0] > budgets[0] && pc.star[0] <= budgets[1])
                        cells.push_back({r, c});
                }
            if (static_cast<int>(cells.size()) < detour) continue;
            std::shuffle(cells.begin(), cells.end(), rng);
            for (int i = 0; i < detour; ++i) layout += "Star|" + Cell(cells[static_cast<size_t>(i)]) + ";";
            read = LayoutReader::ReadLevel(mode, StarBudgetText(budgets), layout);
            level = LevelSolver::FromLayout(*read);
        }
        QualityOptions q;
        q.level = levelNo;
        q.maxStates = 200000;
        const LevelQuality quality = MeasureLevelQuality(*read, budgets, q);
        bool ok = true;
        for (const QualityFailure& f : quality.failures)
            if (levelNo > 3 || f.rule == "budgets" || f.rule == "solve" || f.rule == "jobs") ok = false;
        if (!ok) continue;
        const double rate =
            PlayAtRandom(*level, budgets[2], 2000, 18 * 1000003u + static_cast<uint64_t>(levelNo)).rate();
        if (chapter >= 3 && rate > 0.05) continue;
        std::string flags;
        if (quality.halfTurnOnlyBest) flags += "Fonly,";
        if (quality.bothQuarterTurnsDead) flags += "LRdead,";
        if (FeedsTheDoor(*level, quality.report.solution)) flags += "swallow,";
        if (FarHeroPasses(*level, quality.report.solution)) flags += "far,";
        if (quality.doorPassCost >= 0 && rc.mode == LevelMode::Collect)
            flags += "door" + std::to_string(quality.doorPassCost) + ",";
        for (int c : quality.starCost) flags += "star" + std::to_string(c) + ",";
        if (flags.empty()) flags = "-";
        std::printf("%d\t%s\t%.2f\t%d\t%d|%d|%d\t%s\t%zu/%zu\t%s\t%s\t%s\n", quality.report.optimum,
                    StarBudgetText(budgets).c_str(), rate * 100, quality.greedy.passes, quality.firstMoveOptimum[0],
                    quality.firstMoveOptimum[1], quality.firstMoveOptimum[2], flags.c_str(), quality.report.dead,
                    quality.report.reachable, MovesText(quality.report.solution).c_str(), layout.c_str(),
                    quality.finalPosition.c_str());
        std::fflush(stdout);
    }
    return 0;
}
