/*
 * Judges how levels play and how they compare. PlayAtRandom walks a level's graph of positions
 * with seeded random turns and counts the passes; ChapterRiseProblems takes such rates and the
 * optima of one chapter and names the levels that break its rise. SolutionShape reduces a solution
 * to a text that is equal for mirrored routes.
 */
#include "tools/level_measures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "board/level_quality.h"

RandomPlay PlayAtRandom(const LevelSolver& level, int budget, int games, uint64_t seed) {
    PlayGraph graph(level);
    // One generator runs through all the games, so a changed budget or level also shifts the draws
    // of the games after it.
    std::mt19937_64 rng(seed);
    RandomPlay play;
    for (int g = 0; g < games; ++g) {
        int node = 0;
        int spent = 0;
        // Half turns are free, so only quarter turns bring the end nearer. A pass on the last paid
        // turn still counts, as it is tested again after the loop.
        while (spent < budget && !graph.Passed(node)) {
            // Twenty equal chances: two a half turn (one in ten), nine each way.
            const uint64_t draw = rng() % 20;
            const TurnMove move = draw < 2    ? TurnMove::Half
                                  : draw < 11 ? TurnMove::Clockwise
                                              : TurnMove::CounterClockwise;
            if (move != TurnMove::Half) ++spent;
            node = graph.Next(node, move);
        }
        ++play.games;
        if (graph.Passed(node)) ++play.passes;
    }
    return play;
}

std::vector<std::string> ChapterRiseProblems(int chapter, const std::vector<ChapterEntry>& levels) {
    std::vector<std::string> problems;
    if (levels.empty()) return problems;
    auto percent = [](double rate) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f %%", rate * 100);
        return std::string(text);
    };
    auto name = [](const ChapterEntry& e) { return "level " + std::to_string(e.level); };
    const ChapterEntry& first = levels.front();
    const ChapterEntry& last = levels.back();
    for (const ChapterEntry& e : levels) {
        // Equal figures are allowed in every comparison here, and one level may break several
        // rules and get a line for each.
        if (e.randomRate > first.randomRate)
            problems.push_back(name(e) + " passes at random more often (" + percent(e.randomRate) +
                               ") than the chapter's first level (" + percent(first.randomRate) + ")");
        if (&e != &last && e.optimum > last.optimum)
            problems.push_back(name(e) + " has a higher optimum (" + std::to_string(e.optimum) +
                               ") than the chapter's last level (" + std::to_string(last.optimum) + ")");
        if (&e != &last && e.randomRate < last.randomRate)
            problems.push_back(name(e) + " passes at random less often (" + percent(e.randomRate) +
                               ") than the chapter's last level (" + percent(last.randomRate) + ")");
        // At 2000 games, 100 passes are exactly one in twenty and still allowed; 101 are reported.
        if (chapter >= FIRST_CHAPTER_HELD_TO_RATE && e.randomRate > MAX_RANDOM_RATE_LATER)
            problems.push_back(name(e) + " passes at random " + percent(e.randomRate) + " of the time, more than " +
                               percent(MAX_RANDOM_RATE_LATER));
    }
    return problems;
}

std::string SolutionShape(const std::vector<TurnMove>& moves) {
    std::vector<TurnMove> shape = moves;
    // Half turns are the same in a mirror, so the first quarter turn decides. Half,
    // CounterClockwise, Clockwise becomes Half, Clockwise, CounterClockwise; a route that already
    // starts with Clockwise, or has no quarter turn, stays as it is.
    const auto firstQuarter = std::find_if(shape.begin(), shape.end(), [](TurnMove m) { return m != TurnMove::Half; });
    if (firstQuarter != shape.end() && *firstQuarter == TurnMove::CounterClockwise)
        for (TurnMove& m : shape)
            if (m != TurnMove::Half) m = m == TurnMove::Clockwise ? TurnMove::CounterClockwise : TurnMove::Clockwise;
    return MovesText(shape);
}
