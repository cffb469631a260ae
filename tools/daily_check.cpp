/*
 * Makes the daily level for each day in a range, tests it and reports the findings as text.
 * CheckDays gives each day a row; CheckDay fills it from DailyLevelMaker, then reads the layout
 * text back, solves it and measures its quality. What fails is collected in the row's problems and
 * the run goes on to the next day; the verdict and the report are drawn from the rows afterwards.
 */
#include "tools/daily_check.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "board/daily_level.h"
#include "board/level_quality.h"
#include "board/level_solver.h"

namespace {

void CheckDay(DailyCheckRow& row) {
    const auto started = std::chrono::steady_clock::now();
    DailyLevelMaker maker(row.day);
    maker.Finish();
    // Only the first making is timed; the checks below stay out of the figure.
    row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Copied before the level is looked at, so a day that yields none still reports its effort.
    row.tries = maker.tries();
    row.candidates = maker.candidates();
    row.slices = maker.slices();
    const DailyLevel* level = maker.level();
    if (!level) {
        row.problems.push_back("no level in " + std::to_string(maker.tries()) + " tries");
        return;
    }
    row.mode = level->modeText();
    row.stars = level->stars;
    row.layout = level->layout;
    row.optimum = level->optimum;
    row.solution = MovesText(level->solution);

    // The day number is the only input given, so a second maker must arrive at the same layout and
    // stars.
    DailyLevelMaker again(row.day);
    again.Finish();
    if (!again.level() || again.level()->layout != level->layout || again.level()->stars != level->stars)
        row.problems.push_back("a second making gives another level");

    // The checks from here on work on the text form as read back, so they end here if it cannot be
    // read.
    auto read = LayoutReader::ReadLevel(row.mode, row.stars, row.layout);
    if (!read) {
        row.problems.push_back("does not read: " + read.error());
        return;
    }
    auto solver = LevelSolver::FromLayout(*read);
    if (!solver) {
        row.problems.push_back("does not fit the board: " + solver.error());
        return;
    }
    const SolveReport proof = solver->Solve();
    // A search that hit its bound proves no minimum, so it is reported even when its optimum
    // happens to match the first budget.
    if (!proof.solvable || proof.boundReached || proof.optimum != read->starMoveCount.front())
        row.problems.push_back("the checker's proof gives optimum " + std::to_string(proof.optimum) +
                               " against the three-star budget " + std::to_string(read->starMoveCount.front()));
    if (solver->LayoutOf(solver->Settle(solver->start())) != solver->LayoutOf(solver->start()))
        row.problems.push_back("a piece is not at rest at the start");

    // The table checker's own measure, whole and with its full bound, not the game's sliced one.
    const LevelQuality quality = MeasureLevelQuality(
        *read, {read->starMoveCount[0], read->starMoveCount[1], read->starMoveCount[2]}, DailyLevelChecks::Options());
    for (const QualityFailure& f : quality.failures)
        row.problems.push_back("breaks the rule " + f.rule + ": " + f.text);
    row.greedyPasses = quality.greedy.passes;
}

}  // namespace

bool DailyCheckResult::ok() const {
    for (const DailyCheckRow& row : rows)
        if (!row.problems.empty()) return false;
    // Without a single row the answer is false, so an empty range does not pass.
    return !rows.empty();
}

const DailyCheckRow* DailyCheckResult::slowest() const {
    const DailyCheckRow* slow = nullptr;
    // The strict comparison keeps the earliest of equally slow days. The pointer leads into rows
    // and is valid only while they stay in place.
    for (const DailyCheckRow& row : rows)
        if (!slow || row.seconds > slow->seconds) slow = &row;
    return slow;
}

DailyCheckResult CheckDays(int first, int last) {
    DailyCheckResult result;
    // Both ends count: 3 to 5 gives three rows, 5 to 3 gives none.
    for (int day = first; day <= last; ++day) {
        DailyCheckRow row;
        row.day = day;
        CheckDay(row);
        result.rows.push_back(std::move(row));
    }
    return result;
}

std::string DailyCheckText(const DailyCheckResult& result) {
    std::ostringstream out;
    auto ms = [](double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
        return std::string(text);
    };
    size_t bad = 0;
    for (const DailyCheckRow& row : result.rows) {
        out << "Day " << row.day << " " << (row.mode.empty() ? "-" : row.mode) << ": ";
        if (row.optimum >= 0)
            out << "optimum " << row.optimum << ", stars " << row.stars << ", solution " << row.solution << ", ";
        out << row.tries << " tries, " << row.candidates << " checked, " << row.slices << " slices, made in "
            << ms(row.seconds) << ", greedy " << row.greedyPasses << " of " << DailyLevelChecks::Options().greedyGames
            << "\n";
        if (!row.layout.empty()) out << "Day " << row.day << " layout: " << row.layout << "\n";
        for (const std::string& p : row.problems) out << "Day " << row.day << ": " << p << "\n";
        // Counts days, not problems: a day with three problems adds 1.
        bad += row.problems.empty() ? 0 : 1;
    }
    if (const DailyCheckRow* slow = result.slowest())
        out << "Slowest day: " << slow->day << ", made in " << ms(slow->seconds) << " (" << slow->tries << " tries, "
            << slow->slices << " slices)\n";
    out << result.rows.size() << " days checked, " << bad << " with problems\n";
    return out.str();
}
