// Checks a level table: every row must read, fit the board and be passable, its three-star budget must
// be the fewest quarter turns that pass it, and it must need at least one quarter turn (only the first
// row may be passed by half turns alone). Bad rows are reported one by one and the rest still checked.
//
// A sound row is then measured as a player meets it: it must open with every piece at rest and keep the
// rules of a good level (board/level_quality.h: no spinner passes it, the greedy player seldom does,
// every piece has a job, every star is in reach, the budgets follow the one rule), its chapter must
// rise (level_measures.h), and across the table no two levels end the same way or mirror each other,
// the half turn is the only best first move in at most half of a chapter, and from the second chapter
// on at most one level a chapter, not its first, has both first quarter turns dead. With
// the designers' list of ideas, every level must have one, and no two levels may share both idea and
// solution shape.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/level_quality.h"
#include "board/level_solver.h"
#include "tables/data_stream_reader.h"
#include "tools/level_measures.h"

struct LevelCheckRow {
    int level = 0;
    std::string mode;
    std::string thresholds;
    std::string layout;
    // "hero, door, 2 fixed, ..." ; empty when the layout did not read.
    std::string pieces;
    SolveReport report;
    // Problems of this row; none means the row is good.
    std::vector<std::string> problems;

    // How it plays; measured only when the row has no problem above.
    bool measured = false;
    int oneStarBudget = 0;
    RandomPlay random;
    // The game's own rules of a good level (board/level_quality.h): spinner, greedy player, first
    // moves, piece jobs, stars, a Collect level's door, budgets.
    LevelQuality quality;
    // The designers' word for the level's idea and its one line; empty without a list of ideas.
    std::string ideaTag;
    std::string idea;
    std::vector<std::string> playProblems;
};

struct LevelCheckResult {
    std::vector<LevelCheckRow> rows;
    // Problems of the table itself (unreadable file, duplicate level numbers).
    std::vector<std::string> tableProblems;
    // A chapter that does not rise, one line per fault ("chapter 3: level 22 ...").
    std::vector<std::string> chapterProblems;
    bool ok() const;
};

struct LevelCheckOptions {
    size_t maxStates = LevelSolver::DEFAULT_MAX_STATES;
    int boardSize = LevelSolver::BOARD_SIZE;
    int randomGames = 2000;
    uint64_t randomSeed = 18;
    int greedyGames = 200;
    uint64_t greedySeed = 26;
    // The list of ideas, one level a line: number, TAB, idea word, TAB, the line for the documentation
    // ('#' starts a comment). Empty: ideas are not checked.
    std::string ideas;
    // Threads that search levels side by side; 0 takes one per core the process may run on.
    int threads = 0;
};

// The threads a check with these options uses: the cores this process may run on (a run pinned with
// taskset to two cores gets two, not one per core of the machine), or the threads asked for.
unsigned LevelCheckThreads(const LevelCheckOptions& options);

LevelCheckResult CheckLevelTable(const TableBytes& fileData, const LevelCheckOptions& options = {});
// One line per level ("Level 3 Escape: optimum 4, stars 4|6|9, ...") and one per problem.
std::string LevelCheckText(const LevelCheckResult& result);
// The table of levels for the documentation.
std::string LevelCheckMarkdown(const LevelCheckResult& result);
