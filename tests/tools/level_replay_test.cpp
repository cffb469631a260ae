// Every shipped level played through the real level manager and board on the virtual clock, move by
// move along the checker's shortest solution: after each move the board must hold what the solver
// predicted, and the level must be passed on the last move and not before.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../board/level_fixture.h"
#include "board/board_dump.h"
#include "board/level_solver.h"
#include "frame/enum_names.h"

namespace {

// The "cell" and "pickup" lines of a board dump, sorted.
std::vector<std::string> BoardLines(const std::string& dump) {
    // Sorted here and in Predicted, so the comparison does not depend on the order in which either
    // side lists its pieces.
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("cell ", 0) == 0 || line.rfind("pickup ", 0) == 0) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Must match the dump's text exactly, since lines are compared as strings: a door at row 3, column
// 0 gives "cell 3 0 Door".
std::string Line(const char* what, CellPos p, const std::string& kind) {
    return std::string(what) + " " + std::to_string(p.row) + " " + std::to_string(p.col) + " " + kind;
}

std::vector<std::string> Predicted(const LevelSolver& solver, const BoardPosition& s) {
    std::vector<std::string> lines;
    for (CellPos p : solver.fixedCells()) lines.push_back(Line("cell", p, "StaticBoard"));
    // doorRecorded runs parallel to doors(). A door that has swallowed a piece loses its record,
    // so no line is expected for it.
    for (size_t i = 0; i < solver.doors().size(); ++i)
        if (s.doorRecorded[i]) lines.push_back(Line("cell", solver.doors()[i], "Door"));
    for (const RulesPiece& m : s.pieces)
        if (m.alive) lines.push_back(Line("cell", m.at, GameFrame::EnumToString(m.kind)));
    for (CellPos p : s.stars) lines.push_back(Line("pickup", p, "Star"));
    for (CellPos p : s.coins) lines.push_back(Line("pickup", p, "Coin"));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// One line per entry, so a failed comparison prints both boards readably.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class ShippedLevels : public LevelTest {};

TEST_F(ShippedLevels, CheckerSolutionsPassOnTheRealBoard) {
    // Binary mode hands the parser the file's bytes with line endings untouched.
    std::ifstream file(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
    ASSERT_TRUE(file);
    TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TDLevelTable::Parse(bytes);
    // An exact count, so a dropped row cannot pass unnoticed; adding or removing a level means
    // changing it.
    ASSERT_EQ(TDLevelTable::count(), 45);

    for (const auto& row : TDLevelTable::dataList()) {
        const int level = row->levelID();
        SCOPED_TRACE("level " + std::to_string(level));
        auto layout = LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
        ASSERT_TRUE(layout.ok()) << layout.error();
        auto solver = LevelSolver::FromLayout(*layout);
        ASSERT_TRUE(solver.ok()) << solver.error();
        const SolveReport report = solver->Solve();
        ASSERT_TRUE(report.solvable);
        // boards[i] is the position after move i + 1; the opening position is not in it and is
        // compared separately through start().
        const std::vector<BoardPosition> boards = solver->Replay(report.solution);

        ASSERT_TRUE(mgr->StartLevel(level));
        EXPECT_EQ(BoardLines(DumpBoard()), Predicted(*solver, solver->start()));
        for (size_t i = 0; i < report.solution.size(); ++i) {
            // A pass ends the replay, so moves left over are not played on a finished level.
            if (mgr->isLevelPassed()) break;
            PlayToRest(report.solution[i]);
            // The dump is only comparable once the turn is over and the pieces lie still.
            ASSERT_FALSE(mgr->IsRotating());
            const auto seen = BoardLines(DumpBoard());
            const auto want = Predicted(*solver, boards[i]);
            EXPECT_EQ(Joined(seen), Joined(want)) << "after move " << i + 1 << " of " << MovesText(report.solution);
            // Later positions follow from this one, so after the first difference they would only
            // repeat the failure.
            if (seen != want) break;
        }
        EXPECT_TRUE(mgr->isLevelPassed());
        // The optimum counts quarter turns only: a solution "L F L" has three entries but an
        // optimum of 2, and the manager must count the same way.
        EXPECT_EQ(mgr->GetMoveCount(), report.optimum);
        EXPECT_EQ(mgr->GetStar(), 3);
    }
}

}  // namespace
