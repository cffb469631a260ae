// Checks a level table: every row must read, fit the board and be passable, its three-star budget must
// be the fewest quarter turns that pass it, and it must need at least one quarter turn (only the first
// row may be passed by half turns alone). Bad rows are reported one by one and the rest still checked.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "board/level_solver.h"
#include "tables/data_stream_reader.h"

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
};

struct LevelCheckResult {
    std::vector<LevelCheckRow> rows;
    // Problems of the table itself (unreadable file, duplicate level numbers).
    std::vector<std::string> tableProblems;
    bool ok() const;
};

struct LevelCheckOptions {
    size_t maxStates = LevelSolver::DEFAULT_MAX_STATES;
    int boardSize = LevelSolver::BOARD_SIZE;
};

LevelCheckResult CheckLevelTable(const TableBytes& fileData, const LevelCheckOptions& options = {});
// One line per level ("Level 3 Escape: optimum 4, stars 4|6|9, ...") and one per problem.
std::string LevelCheckText(const LevelCheckResult& result);
// The table of levels for the documentation.
std::string LevelCheckMarkdown(const LevelCheckResult& result);
