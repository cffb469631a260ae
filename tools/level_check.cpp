#include "tools/level_check.h"

#include <exception>
#include <map>
#include <set>
#include <sstream>

#include "engine/log.h"
#include "tables/td_level_table.h"

namespace {

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string PiecesText(const LevelLayout& layout) {
    std::map<FilledObjType, int> count;
    for (const FilledObjConfigPtr& c : layout.filledObjs)
        if (c) ++count[c->type];
    auto n = [&count](FilledObjType t) { return count.count(t) ? count[t] : 0; };
    std::vector<std::string> parts;
    auto add = [&parts](int k, const char* one, const char* many) {
        if (k > 0) parts.push_back(k == 1 ? std::string(one) : Plural(k, one, many));
    };
    add(n(FilledObjType::Player), "hero", "heroes");
    add(n(FilledObjType::Door), "door", "doors");
    add(n(FilledObjType::StaticBoard), "fixed", "fixed");
    add(n(FilledObjType::OneSideBoardHorizontal) + n(FilledObjType::OneSideBoardVertical), "one-side", "one-side");
    add(n(FilledObjType::MovableBoard), "loose", "loose");
    add(n(FilledObjType::Police), "police", "police");
    add(n(FilledObjType::LimitedMovableBoard), "track", "track");
    add(n(FilledObjType::Star), "star", "stars");
    add(n(FilledObjType::Coin), "coin", "coins");
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

void CheckRow(LevelCheckRow& row, bool first, const LevelCheckOptions& options) {
    auto layout = LayoutReader::ReadLevel(row.mode, row.thresholds, row.layout);
    if (!layout) {
        row.problems.push_back("does not read: " + layout.error());
        return;
    }
    row.pieces = PiecesText(*layout);
    auto solver = LevelSolver::FromLayout(*layout, options.boardSize);
    if (!solver) {
        row.problems.push_back("does not fit the board: " + solver.error());
        return;
    }
    row.report = solver->Solve(options.maxStates);
    const SolveReport& r = row.report;
    if (r.boundReached)
        row.problems.push_back("search stopped at the bound of " + std::to_string(options.maxStates) + " states");
    if (!r.solvable) {
        row.problems.push_back("cannot be passed");
        return;
    }
    if (r.optimum == 0 && !first) row.problems.push_back("can be passed with half turns alone");
    const int three = layout->starMoveCount.front();
    if (three != r.optimum)
        row.problems.push_back("three-star budget " + std::to_string(three) + " differs from the optimum " +
                               std::to_string(r.optimum));
}

}  // namespace

bool LevelCheckResult::ok() const {
    if (!tableProblems.empty()) return false;
    for (const LevelCheckRow& r : rows)
        if (!r.problems.empty()) return false;
    return true;
}

LevelCheckResult CheckLevelTable(const TableBytes& fileData, const LevelCheckOptions& options) {
    LevelCheckResult result;
    int dataRows = 0;
    bool parsed = false;
    {
        engine::ScopedLogCapture log;
        try {
            DataStreamReader reader(fileData);
            dataRows = reader.GetRowCount();
            TDLevelTable::Parse(fileData);
            parsed = true;
        } catch (const std::exception& e) {
            result.tableProblems.push_back(std::string("the table does not read: ") + e.what());
        }
        for (const auto& line : log->lines())
            if (line.level != engine::LogLevel::Info) result.tableProblems.push_back(line.text);
    }
    std::set<std::string> layouts;
    bool first = true;
    for (const auto& level : TDLevelTable::dataList()) {
        LevelCheckRow row;
        row.level = level->levelID();
        row.mode = level->levelMode();
        row.thresholds = level->starMoveCount();
        row.layout = level->filledObjsConfig();
        CheckRow(row, first, options);
        if (!layouts.insert(row.layout).second) row.problems.push_back("has the same layout as an earlier level");
        first = false;
        result.rows.push_back(std::move(row));
    }
    if (parsed && dataRows != static_cast<int>(TDLevelTable::dataList().size()))
        result.tableProblems.push_back(std::to_string(dataRows - static_cast<int>(TDLevelTable::dataList().size())) +
                                       " rows dropped");
    return result;
}

std::string LevelCheckText(const LevelCheckResult& result) {
    std::ostringstream out;
    for (const std::string& p : result.tableProblems) out << "Table: " << p << "\n";
    for (const LevelCheckRow& row : result.rows) {
        const SolveReport& r = row.report;
        out << "Level " << row.level << " " << row.mode << ": ";
        if (r.solvable)
            out << "optimum " << r.optimum << ", stars " << row.thresholds << ", solution " << MovesText(r.solution);
        else
            out << "no solution, stars " << row.thresholds;
        out << ", states " << r.reachable << ", dead " << r.dead << "\n";
        for (const std::string& p : row.problems) out << "Level " << row.level << ": " << p << "\n";
    }
    size_t bad = 0;
    for (const LevelCheckRow& row : result.rows) bad += row.problems.empty() ? 0 : 1;
    out << result.rows.size() << " levels checked, " << bad << " with problems\n";
    return out.str();
}

std::string LevelCheckMarkdown(const LevelCheckResult& result) {
    // A bar would split the table's cell.
    auto budgets = [](std::string text) {
        for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at)) text.replace(at, 1, ", ");
        return text;
    };
    std::ostringstream out;
    out << "| Level | Chapter | Mode | Pieces | Optimum | Stars (3, 2, 1) | States | Dead | Shortest solution |\n";
    out << "|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelCheckRow& row : result.rows) {
        const SolveReport& r = row.report;
        out << "| " << row.level << " | " << (row.level - 1) / 9 + 1 << " | " << row.mode << " | " << row.pieces
            << " | " << (r.solvable ? std::to_string(r.optimum) : "none") << " | " << budgets(row.thresholds) << " | "
            << r.reachable << " | " << r.dead << " | " << (r.solvable ? MovesText(r.solution) : "") << " |\n";
    }
    return out.str();
}
