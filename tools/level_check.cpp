/*
 * Turns the bytes of a level table into findings about its levels and renders them as plain text
 * or Markdown. CheckLevelTable parses the table into rows, and CheckRows shares them out to
 * threads that read, solve and measure one level at a time. Once the threads have joined,
 * CheckTableRules and CheckPlay compare levels with each other, since both read figures the
 * threads wrote. A broken rule becomes a line in a problem list on the row or on the result, so
 * one bad level does not stop the rest; ok() is true when those lists are empty, and the two text
 * functions only read the finished result.
 */
#include "tools/level_check.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/log.h"
#include "frame/enum_names.h"
#include "tables/td_level_table.h"

namespace {

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// "1 hero, 1 door, 2 loose, ...": kinds counted by their rows' tally words, ranks in ascending order.
std::string PiecesText(const LevelLayout& layout) {
    // Keyed by tally rank, not by type, so kinds that share a rank are added into one figure.
    // Kinds without a tally word stay out of the text.
    std::map<int, int> count;
    for (const FilledObjConfigPtr& c : layout.filledObjs)
        if (c && !KindRow(c->type).tallyOne.empty()) ++count[KindRow(c->type).tallyRank];
    std::string text;
    for (auto [rank, k] : count) {
        // A rank gets into the map only through a row with a tally word, so this search finds a
        // row as long as KindRow hands out rows of PIECE_KINDS; the dereference below relies on
        // that. Where several rows share a rank, the last one gives the words.
        const PieceKind* row = nullptr;
        for (const PieceKind& r : PIECE_KINDS)
            if (!r.tallyOne.empty() && r.tallyRank == rank) row = &r;
        const std::string one(row->tallyOne), many(row->tallyMany);
        // A count of one gives the singular word with no number added; a count of 2 gives "2 " and
        // the plural word.
        text += (text.empty() ? "" : ", ") + (k == 1 ? one : Plural(k, one.c_str(), many.c_str()));
    }
    return text;
}

// One line of the list without its level number. CheckPlay compares the tag between levels; the
// line is carried along for the Markdown table.
struct Idea {
    std::string tag;
    std::string line;
};

// Reads the list of ideas; a line that does not read is a table problem.
std::map<int, Idea> ReadIdeas(const std::string& text, std::vector<std::string>& problems) {
    std::map<int, Idea> ideas;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted too, so the reported number is the one an editor
        // shows.
        ++lineNo;
        // getline cuts at the newline only, so a list with Windows line ends would keep a carriage
        // return in the idea's text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('\t');
        // Without a first tab, b becomes npos as well, so a missing first tab, a missing second
        // tab and a bad number all end in the one test below.
        size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        int level = 0;
        try {
            level = std::stoi(line.substr(0, a));
        } catch (const std::exception&) {
            b = std::string::npos;
        }
        // The first test must come first, as b and a mean nothing in the others when a tab is
        // missing. The second refuses an empty tag, the third an empty text. For "7", TAB, "gate",
        // TAB, "text", a is 1 and b is 6, so the tag is the four characters from 2 and the text
        // starts at 7.
        if (b == std::string::npos || b == a + 1 || b + 1 >= line.size()) {
            problems.push_back("idea line " + std::to_string(lineNo) + " does not read: " + line);
            continue;
        }
        // try_emplace leaves an existing entry alone, so the first line for a level stays in force
        // and the later one is only reported.
        if (!ideas.try_emplace(level, Idea{line.substr(a + 1, b - a - 1), line.substr(b + 1)}).second)
            problems.push_back("idea line " + std::to_string(lineNo) + " repeats level " + std::to_string(level));
    }
    return ideas;
}

// Takes a share from 0 to 1 and gives one decimal: 0.125 becomes "12.5 %".
std::string Percent(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", rate * 100);
    return text;
}

// The random player, the rules of a good level, and the pieces at rest, held to the rules for the
// level's place: the first three levels teach the turn itself and may pass by spinning.
void MeasureRow(LevelCheckRow& row, const LevelLayout& layout, const LevelSolver& level,
                const LevelCheckOptions& options) {
    // The chapter rules, the table rules and the reports take this flag to mean that the figures
    // below are filled in.
    row.measured = true;
    // Each level its own games, so that reworking one level leaves the others' figures as they were.
    row.random = PlayAtRandom(level, row.oneStarBudget, options.randomGames,
                              options.randomSeed * 1000003u + static_cast<uint64_t>(row.level));
    QualityOptions q;
    q.level = row.level;
    q.greedyGames = options.greedyGames;
    q.greedySeed = options.greedySeed;
    q.maxStates = options.maxStates;
    q.boardSize = options.boardSize;
    std::array<int, 3> budgets{};
    // A layout with fewer than three thresholds repeats its last one: 4 and 6 become 4, 6, 6. The
    // list must not be empty, or size() - 1 would wrap around.
    for (size_t i = 0; i < 3; ++i) budgets[i] = layout.starMoveCount[std::min(i, layout.starMoveCount.size() - 1)];
    row.quality = MeasureLevelQuality(layout, budgets, q);
    // A level opens with every piece at rest: the first fall comes only with the first turn, so a piece
    // left in the air would hang there on screen.
    const BoardPosition rest = level.Settle(level.start());
    // Pieces are matched by index, so this relies on Settle keeping their number and order. A
    // piece counts as moved when its cell changed, and also when settling took it off the board.
    for (size_t i = 0; i < rest.pieces.size(); ++i) {
        const RulesPiece& before = level.start().pieces[i];
        if (rest.pieces[i].alive && rest.pieces[i].at == before.at) continue;
        row.playProblems.push_back("starts with " + GameFrame::EnumToString(before.kind) + " at " +
                                   std::to_string(before.at.row) + "_" + std::to_string(before.at.col) +
                                   " not at rest");
    }
    for (const QualityFailure& f : row.quality.failures) {
        // The first levels teach the turn itself and may pass by spinning; every other rule holds for all.
        if (f.rule == "spinner" && row.level <= LAST_ONE_WAY_LEVEL) continue;
        // CheckRow comes here only after its own search has found the level passable within the
        // bound, so that question is already answered on the row.
        if (f.rule == "solve") continue;
        row.playProblems.push_back(f.rule + ": " + f.text);
    }
}

// Runs the stages in order, each needing the one before: read the layout, fit it to the board,
// search it, compare the budgets, measure. A failure to read, to fit or to pass ends the row at
// once, while the other problems are gathered together. It writes to its own row alone, which lets
// CheckRows run it on several threads.
void CheckRow(LevelCheckRow& row, bool first, const LevelCheckOptions& options) {
    auto layout = LayoutReader::ReadLevel(row.mode, row.thresholds, row.layout);
    if (!layout) {
        row.problems.push_back("does not read: " + layout.error());
        return;
    }
    // Filled in before the board is tried, so a level that does not fit still shows its pieces in
    // the table.
    row.pieces = PiecesText(*layout);
    auto solver = LevelSolver::FromLayout(*layout, options.boardSize);
    if (!solver) {
        row.problems.push_back("does not fit the board: " + solver.error());
        return;
    }
    // Stored on the row before it is judged, so the reports can print the state counts of an
    // unsolvable level too.
    row.report = solver->Solve(options.maxStates);
    const SolveReport& r = row.report;
    if (r.boundReached)
        row.problems.push_back("search stopped at the bound of " + std::to_string(options.maxStates) + " states");
    if (!r.solvable) {
        row.problems.push_back("cannot be passed");
        return;
    }
    // The optimum counts quarter turns only, so 0 means that half turns, which cost nothing, are
    // enough. The exception is for the first row of the table, whatever its level number.
    if (r.optimum == 0 && !first) row.problems.push_back("can be passed with half turns alone");
    const int three = layout->starMoveCount.front();
    if (three != r.optimum)
        row.problems.push_back("three-star budget " + std::to_string(three) + " differs from the optimum " +
                               std::to_string(r.optimum));
    // The third threshold is the one-star budget, or the last one when there are fewer: 4, 6, 9
    // gives 9 and 4, 6 gives 6. This matches how MeasureRow fills its three budgets.
    row.oneStarBudget = layout->starMoveCount.size() >= 3 ? layout->starMoveCount[2] : layout->starMoveCount.back();
    // A search cut off at the bound or a wrong three-star budget also stops here, so measured
    // figures rest on a finished search and a true optimum.
    if (row.problems.empty()) MeasureRow(row, *layout, *solver, options);
}

// The rise of every chapter over its measured levels, and ideas against solution shapes.
void CheckPlay(LevelCheckResult& result, const std::map<int, Idea>* ideas) {
    // A chapter is nine levels: level 9 gives 8 / 9 + 1 = 1, level 10 gives 2 and level 22 gives
    // 3. Unmeasured rows are kept out because their random rate would read as 0 and count as the
    // hardest of the chapter.
    std::map<int, std::vector<ChapterEntry>> chapters;
    for (const LevelCheckRow& row : result.rows)
        if (row.measured)
            chapters[(row.level - 1) / 9 + 1].push_back({row.level, row.report.optimum, row.random.rate()});
    for (const auto& [chapter, levels] : chapters)
        for (const std::string& p : ChapterRiseProblems(chapter, levels))
            result.chapterProblems.push_back("chapter " + std::to_string(chapter) + ": " + p);
    // A null list means that ideas are not checked at all, unlike a list without entries, which
    // would report every level.
    if (!ideas) return;
    // Maps idea tag and solution shape together to the first level that used them. Sharing just
    // one of the two is allowed.
    std::map<std::pair<std::string, std::string>, int> seen;
    for (LevelCheckRow& row : result.rows) {
        auto it = ideas->find(row.level);
        if (it == ideas->end()) {
            row.playProblems.push_back("has no idea written down");
            continue;
        }
        row.ideaTag = it->second.tag;
        row.idea = it->second.line;
        // The tag and text are set before this, so an unsolvable level still shows its idea; it
        // has no solution to take a shape from.
        if (!row.report.solvable) continue;
        const std::string shape = SolutionShape(row.report.solution);
        auto [at, fresh] = seen.try_emplace({row.ideaTag, shape}, row.level);
        if (!fresh)
            row.playProblems.push_back("repeats the idea " + row.ideaTag + " and the solution shape " + shape +
                                       " of level " + std::to_string(at->second));
    }
}

// A layout's pieces with the kinds that play alike made one (police as loose blocks, one-side as fixed
// blocks) and stars left out, mirrored or not, in one order: equal for a level and its mirror image.
std::string MirrorKey(const std::string& mode, const std::string& layoutText, int size) {
    auto layout = LayoutReader::ReadFilledObjs(layoutText);
    if (!layout) return {};
    // The text is built twice, as laid out and mirrored left to right. A level's mirror image
    // builds the same two texts in the other order, so taking the smaller gives both levels the
    // same key.
    std::string text[2];
    for (int mirror = 0; mirror < 2; ++mirror) {
        // On a board of size 6, column 1 becomes 4 in the mirrored pass. Rows stay as they are.
        auto col = [&](int c) { return mirror ? size - 1 - c : c; };
        std::vector<std::string> parts;
        for (const FilledObjConfigPtr& c : *layout) {
            const PieceRole role = c ? RoleOf(c->type) : PieceRole::None;
            if (!c || role == PieceRole::Star) continue;
            // Kinds of one role play alike: every loose kind is a loose block, every fixed kind a fixed block.
            const FilledObjType kind = role == PieceRole::Loose   ? FilledObjType::MovableBoard
                                       : role == PieceRole::Fixed ? FilledObjType::StaticBoard
                                                                  : c->type;
            std::string part =
                GameFrame::EnumToString(kind) + " " + std::to_string(c->row) + "_" + std::to_string(col(c->col));
            // A limited piece also carries the cells of its start and end, so two that stand alike
            // but have different limits get different keys.
            if (const auto* t = dynamic_cast<const LimitedMovableBoardConfig*>(c.get()))
                part += " " + std::to_string(t->startRow) + "_" + std::to_string(col(t->startCol)) + " " +
                        std::to_string(t->endRow) + "_" + std::to_string(col(t->endCol));
            parts.push_back(part);
        }
        // Sorting takes out the order in which the layout lists its pieces, which says nothing
        // about the position.
        std::sort(parts.begin(), parts.end());
        for (const std::string& part : parts) text[mirror] += part + ";";
    }
    // The mode is part of the key, so the same pieces under another mode count as another level.
    return mode + ":" + std::min(text[0], text[1]);
}

// The rules over the whole table: no two levels end the same way or are mirror images of each other;
// within a chapter the half turn is the only best first move in at most half its levels, and from the
// second chapter on at most one level, not the first, has both first quarter turns dead.
void CheckTableRules(LevelCheckResult& result, int boardSize) {
    std::map<std::string, int> finals, mirrors;
    std::map<int, std::vector<const LevelCheckRow*>> chapters;
    for (LevelCheckRow& row : result.rows) {
        if (!row.measured) continue;
        chapters[(row.level - 1) / 9 + 1].push_back(&row);
        // The teaching levels still count in their chapter above, but may share a final position
        // or a mirror image; as they are not entered in the maps, later levels are not held
        // against them either.
        if (row.level <= LAST_ONE_WAY_LEVEL) continue;
        // The map keeps the first level with a position, so each later one names that level.
        auto [f, freshFinal] = finals.try_emplace(row.quality.finalPosition, row.level);
        if (!freshFinal)
            row.playProblems.push_back("ends in the same position as level " + std::to_string(f->second) + " (" +
                                       row.quality.finalPosition + ")");
        auto [m, freshMirror] = mirrors.try_emplace(MirrorKey(row.mode, row.layout, boardSize), row.level);
        if (!freshMirror) row.playProblems.push_back("is level " + std::to_string(m->second) + " or its mirror image");
    }
    for (const auto& [chapter, rows] : chapters) {
        std::string halfOnly, bothDead;
        int halfCount = 0, deadCount = 0;
        for (const LevelCheckRow* r : rows) {
            // The lists are built with a leading space, which substr(1) drops below. That call
            // needs a nonempty list, and both messages are made only when at least one level was
            // added.
            if (r->quality.halfTurnOnlyBest) {
                ++halfCount;
                halfOnly += " " + std::to_string(r->level);
            }
            if (r->quality.bothQuarterTurnsDead) {
                ++deadCount;
                bothDead += " " + std::to_string(r->level);
                // The rows are in table order, so front() is the chapter's first measured level.
                // Chapter 1 is free of both rules about dead quarter turns.
                if (chapter >= 2 && r == rows.front())
                    result.chapterProblems.push_back("chapter " + std::to_string(chapter) + ": its first level " +
                                                     std::to_string(r->level) + " has both first quarter turns dead");
            }
        }
        // Doubling the count avoids rounding a half: of nine levels, four pass (8 > 9 is false)
        // and five are reported (10 > 9).
        if (2 * halfCount > static_cast<int>(rows.size()))
            result.chapterProblems.push_back(
                "chapter " + std::to_string(chapter) +
                ": the half turn is the only best first move in more than half its levels (" + halfOnly.substr(1) +
                ")");
        if (chapter >= 2 && deadCount > 1)
            result.chapterProblems.push_back("chapter " + std::to_string(chapter) +
                                             ": more than one level has both first quarter turns dead (" +
                                             bothDead.substr(1) + ")");
    }
}

// Levels are searched side by side, one thread per core: each search is pure and keeps its scratch
// to its own thread. The last levels are the biggest, so the threads take them first.
void CheckRows(std::vector<LevelCheckRow>& rows, const LevelCheckOptions& options) {
    const unsigned cores = LevelCheckThreads(options);
    const size_t count = rows.size();
    // The next place to hand out. The atomic increment gives each place to one thread, so no two
    // threads write the same row and the rows need no lock; the vector must not grow while they
    // run.
    std::atomic<size_t> taken{0};
    auto work = [&] {
        for (size_t k = taken++; k < count; k = taken++) {
            // Counts from the back: with 50 rows, k = 0 takes index 49 and k = 49 takes index 0.
            // Starting with the longest searches keeps one from being left to run alone at the
            // end.
            const size_t i = count - 1 - k;
            CheckRow(rows[i], i == 0, options);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread does a share itself. Four cores and two rows start
    // one extra thread; with no rows none starts and work() returns at once.
    for (unsigned t = 1; t < std::min<size_t>(cores, count); ++t) threads.emplace_back(work);
    work();
    // The joins also make the threads' writes visible to the caller, so the rows may be read only
    // after them.
    for (std::thread& t : threads) t.join();
}

}  // namespace

unsigned LevelCheckThreads(const LevelCheckOptions& options) {
    if (options.threads > 0) return static_cast<unsigned>(options.threads);
#if defined(__linux__)
    cpu_set_t allowed;
    // The 0 asks about the calling thread. If the call fails, as it does when the kernel's mask is
    // larger than cpu_set_t, the count below is used instead.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
#endif
    // hardware_concurrency may return 0 when the number is not known, so at least one thread is
    // taken.
    return std::max(1u, std::thread::hardware_concurrency());
}

bool LevelCheckResult::ok() const {
    if (!tableProblems.empty() || !chapterProblems.empty()) return false;
    for (const LevelCheckRow& r : rows)
        if (!r.problems.empty() || !r.playProblems.empty()) return false;
    return true;
}

// The order matters: the rows are complete before CheckRows hands out references to them, and the
// comparisons between levels run after it, when the figures are there.
LevelCheckResult CheckLevelTable(const TableBytes& fileData, const LevelCheckOptions& options) {
    LevelCheckResult result;
    int dataRows = 0;
    bool parsed = false;
    {
        // Catches what the parser logs instead of throwing. The lines are read after the try block
        // but inside this scope, so messages logged before an exception are reported as well.
        engine::ScopedLogCapture log;
        try {
            DataStreamReader reader(fileData);
            dataRows = reader.GetRowCount();
            TDLevelTable::Parse(fileData);
            parsed = true;
        } catch (const std::exception& e) {
            result.tableProblems.push_back(std::string("the table does not read: ") + e.what());
        }
        // Anything logged above Info counts as a fault of the table, so a new warning in the
        // parser makes the check fail.
        for (const auto& line : log->lines())
            if (line.level != engine::LogLevel::Info) result.tableProblems.push_back(line.text);
    }
    // The table class holds its rows in static data, so this takes what that list holds now, even
    // when parsing ended in an exception.
    for (const auto& level : TDLevelTable::dataList()) {
        LevelCheckRow row;
        row.level = level->levelID();
        row.mode = level->levelMode();
        row.thresholds = level->starMoveCount();
        row.layout = level->filledObjsConfig();
        result.rows.push_back(std::move(row));
    }
    CheckRows(result.rows, options);
    std::set<std::string> layouts;
    // Done after the search, so a copied layout is reported without keeping its level from being
    // measured. Only exact copies of the text are found here; MirrorKey finds the same pieces in
    // another order.
    for (LevelCheckRow& row : result.rows)
        if (!layouts.insert(row.layout).second) row.problems.push_back("has the same layout as an earlier level");
    // Compares the rows the reader counts with those that became levels: 45 read and 43 kept gives
    // "2 rows dropped". After an exception the difference would say nothing, so it is left out.
    if (parsed && dataRows != static_cast<int>(TDLevelTable::dataList().size()))
        result.tableProblems.push_back(std::to_string(dataRows - static_cast<int>(TDLevelTable::dataList().size())) +
                                       " rows dropped");
    CheckTableRules(result, options.boardSize);
    if (options.ideas.empty()) {
        CheckPlay(result, nullptr);
    } else {
        const std::map<int, Idea> ideas = ReadIdeas(options.ideas, result.tableProblems);
        CheckPlay(result, &ideas);
    }
    return result;
}

namespace {

std::string OneWayText(const LevelCheckRow& row) {
    if (row.quality.spinnerPasses.empty()) return "none";
    std::string text;
    for (const std::string& way : row.quality.spinnerPasses) text += (text.empty() ? "" : ", ") + way;
    return text;
}

// Gives the optimum after each first move, in the order left, right, half turn that the report's
// "L|R|F" label names. A negative figure marks a move after which the level cannot be passed.
std::string FirstMovesText(const LevelQuality& q) {
    std::string text;
    for (int k = 0; k < 3; ++k)
        text +=
            (k ? "|" : "") + (q.firstMoveOptimum[k] < 0 ? std::string("dead") : std::to_string(q.firstMoveOptimum[k]));
    return text;
}

// The cheapest pass that takes each star, in layout order.
std::string StarCostText(const LevelQuality& q) {
    if (q.starCost.empty()) return "none";
    std::string text;
    for (int c : q.starCost) text += (text.empty() ? "" : "|") + (c < 0 ? std::string("never") : std::to_string(c));
    return text;
}

// Counts the pieces whose job is marked as needed: "3 of 4" means that one piece is not.
std::string JobsText(const LevelQuality& q) {
    int needed = 0;
    for (const PieceJob& j : q.jobs) needed += j.needed ? 1 : 0;
    return std::to_string(needed) + " of " + std::to_string(q.jobs.size());
}

// One line per chapter: how its optimum and its random-pass rate run from the first level to the last.
std::vector<std::string> ChapterLines(const LevelCheckResult& result) {
    std::map<int, std::vector<const LevelCheckRow*>> chapters;
    for (const LevelCheckRow& row : result.rows)
        if (row.measured) chapters[(row.level - 1) / 9 + 1].push_back(&row);
    std::vector<std::string> lines;
    for (const auto& [chapter, rows] : chapters) {
        int low = rows.front()->report.optimum, high = low;
        // Rates lie between 0 and 1, so starting the highest at 0 and the lowest at 1 lets the
        // first level set both.
        double most = 0, least = 1;
        for (const LevelCheckRow* r : rows) {
            low = std::min(low, r->report.optimum);
            high = std::max(high, r->report.optimum);
            most = std::max(most, r->random.rate());
            least = std::min(least, r->random.rate());
        }
        lines.push_back("Chapter " + std::to_string(chapter) + ": optimum " + std::to_string(low) + " to " +
                        std::to_string(high) + " (last " + std::to_string(rows.back()->report.optimum) +
                        "), random pass " + Percent(rows.front()->random.rate()) + " first, " + Percent(most) +
                        " most, " + Percent(least) + " least, " + Percent(rows.back()->random.rate()) + " last");
    }
    return lines;
}

}  // namespace

// Unmeasured levels get the short line with the search figures alone, followed by their problems.
// "stars" comes twice in a measured line: first the budgets from the table, then what each star
// costs to take.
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
        out << ", states " << r.reachable << ", dead " << r.dead;
        if (row.measured) {
            const LevelQuality& q = row.quality;
            out << ", spinner " << OneWayText(row) << ", random " << Percent(row.random.rate()) << " of "
                << row.random.games << ", greedy " << q.greedy.passes << " of " << q.greedy.games << ", first L|R|F "
                << FirstMovesText(q) << (q.halfTurnOnlyBest ? " (F only best)" : "")
                << (q.bothQuarterTurnsDead ? " (L and R dead)" : "") << ", stars " << StarCostText(q);
            // The door figure has meaning in Collect mode only; a negative cost is printed as
            // "none".
            if (row.mode == "Collect")
                out << ", door " << (q.doorPassCost < 0 ? std::string("none") : std::to_string(q.doorPassCost));
            out << ", jobs " << JobsText(q);
        }
        out << "\n";
        for (const std::string& p : row.problems) out << "Level " << row.level << ": " << p << "\n";
        for (const std::string& p : row.playProblems) out << "Level " << row.level << ": " << p << "\n";
    }
    for (const std::string& line : ChapterLines(result)) out << line << "\n";
    // Holds the findings of CheckTableRules as well as those of ChapterRiseProblems.
    for (const std::string& p : result.chapterProblems) out << "Chapter rise: " << p << "\n";
    size_t bad = 0;
    // Counts levels, not problem lines, so a level with three problems adds one. Table and chapter
    // problems are not in this figure; ok() takes them in.
    for (const LevelCheckRow& row : result.rows) bad += row.problems.empty() && row.playProblems.empty() ? 0 : 1;
    out << result.rows.size() << " levels checked, " << bad << " with problems\n";
    return out.str();
}

std::string LevelCheckMarkdown(const LevelCheckResult& result) {
    // A bar would split the table's cell.
    auto bars = [](std::string text) {
        // The search goes on from the place just replaced, and the new text holds no bar, so the
        // loop ends: "4|6|9" becomes "4, 6, 9".
        for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at)) text.replace(at, 1, ", ");
        return text;
    };
    std::ostringstream out;
    // The heading, the rule under it and the cells written in the loop must keep the same fifteen
    // columns in the same order.
    out << "| Level | Chapter | Mode | Pieces | Optimum | Stars (3, 2, 1) | Spinner | Random pass | Greedy | "
           "First L, R, F | States | Dead | Star roads | Shortest solution | Idea |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelCheckRow& row : result.rows) {
        const SolveReport& r = row.report;
        const LevelQuality& q = row.quality;
        // Cells that need measured figures stay blank for an unmeasured level, as the default
        // values would look like results.
        std::string stars = row.measured ? bars(StarCostText(q)) : "";
        if (row.measured && row.mode == "Collect" && q.doorPassCost >= 0)
            stars += "; door " + std::to_string(q.doorPassCost);
        out << "| " << row.level << " | " << (row.level - 1) / 9 + 1 << " | " << row.mode << " | " << row.pieces
            << " | " << (r.solvable ? std::to_string(r.optimum) : "none") << " | " << bars(row.thresholds) << " | "
            << (row.measured ? OneWayText(row) : "") << " | " << (row.measured ? Percent(row.random.rate()) : "")
            << " | " << (row.measured ? std::to_string(q.greedy.passes) + " of " + std::to_string(q.greedy.games) : "")
            << " | " << (row.measured ? bars(FirstMovesText(q)) : "") << " | " << r.reachable << " | " << r.dead
            << " | " << stars << " | " << (r.solvable ? MovesText(r.solution) : "") << " | " << row.idea << " |\n";
    }
    out << "\n";
    for (const std::string& line : ChapterLines(result)) out << "- " << line << "\n";
    out << "\n### What each piece does\n\nFor every level, each hero and block and what differs without it.\n\n";
    for (const LevelCheckRow& row : result.rows) {
        // Jobs come from the quality measurement, so levels without it are left out of this list.
        if (!row.measured) continue;
        out << "- **" << row.level << "**: ";
        bool first = true;
        for (const PieceJob& j : row.quality.jobs) {
            out << (first ? "" : "; ") << j.piece << " — " << j.job;
            first = false;
        }
        out << "\n";
    }
    return out.str();
}
