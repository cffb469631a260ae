// Makes level candidates from random numbers: throws a chapter's pieces on an empty board, lets them
// come to rest, proves the result passable with the level checker's search and puts stars on cells the
// hero crosses on its shortest road. The designers' levelgen and the level of the day both make their
// levels here; what a candidate must further be to count as a puzzle is for their callers to judge.
//
// One try is a bounded piece of work (the search stops at the given number of boards), so a caller that
// must not hold up a frame makes one try a frame. The same seed gives the same candidates on every
// machine and build: the numbers come from engine::RandomStream, never from a library distribution.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "board/level_mode.h"
#include "board/level_solver.h"
#include "engine/random.h"

// The mix of pieces one try throws on the board.
struct LevelRecipe {
    LevelMode mode = LevelMode::Escape;
    int fixedMin = 0, fixedMax = 0, oneSideMax = 0, looseMax = 0, policeMax = 0, trackMax = 0;
    int coinMin = 0, coinMax = 0, starMax = 0;
    bool door = true;
    // Heroes thrown; with more than one, any hero at the door passes the level.
    int heroes = 1;
    int looseMin = 0, trackMin = 0;
};

struct GeneratedLevel {
    LevelMode mode = LevelMode::Escape;
    // The layout in the level table's form, stars included, every piece at rest.
    std::string layout;
    // The proof of the layout (stars do not change it).
    SolveReport report;
    int stars = 0;

    const char* modeText() const { return mode == LevelMode::Collect ? "Collect" : "Escape"; }
};

struct LevelTryOptions {
    // Boards one proof may search; a layout with more is dropped.
    size_t maxStates = 300000;
    // Fewest quarter turns a candidate needs.
    int minOptimum = 2;
    // Only candidates of this mode (the others are dropped after throwing, before the search).
    std::optional<LevelMode> onlyMode;
    // The mix to throw instead of the chapter's own.
    std::optional<LevelRecipe> recipe;
};

class LevelGenerator {
public:
    // Chapters 1 to 5 bring their own pieces; a chapter above 5 throws as chapter 5.
    LevelGenerator(int chapter, std::uint64_t seed);

    // One throw; the candidate when it came to rest without taking anything, is passable within the
    // search bound and needs at least the minimum of quarter turns.
    std::optional<GeneratedLevel> Try(const LevelTryOptions& options);
    int tries() const { return m_Tries; }
    // The work of the last try in boards looked at: the boards of its proof, three a move replayed.
    long lastCost() const { return m_LastCost; }

    static LevelRecipe RecipeFor(int chapter, engine::RandomStream& rng);

private:
    std::string ThrowLayout(const LevelRecipe& recipe);
    // The settled layout's stars: up to `stars` on the hero's shortest road, each taken by that road.
    int PlaceStars(const LevelSolver& level, const SolveReport& report, const char* mode, int stars,
                   std::string& layout);
    int Pick(int lo, int hi);

    int m_Chapter;
    engine::RandomStream m_Rng;
    int m_Tries = 0;
    long m_LastCost = 0;
};
