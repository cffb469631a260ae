// levelgen CHAPTER SEED TRIES [MIN_OPTIMUM [MODE]]
// Throws random layouts of a chapter's pieces on the board, lets them settle, keeps the passable ones
// that need at least MIN_OPTIMUM quarter turns and cannot be passed by half turns, puts stars on the
// hero's shortest road and prints one candidate per line:
//   optimum states dead thresholds mode one-way random-rate solution layout
// where one-way lists the spinner's sequences that pass within the one-star budget ("-" for none)
// and random-rate is the random player's pass rate over 2000 games. MODE (Escape or Collect) keeps
// only layouts of that mode. A designer picks from the output; the level table is written by hand.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/level_generator.h"
#include "board/level_quality.h"
#include "board/level_solver.h"
#include "board/star_budget.h"
#include "tools/level_measures.h"

namespace {

// The spinner's sequences that pass within the budget, as "L,FRRR" (a dash for none), and a solution as letters
// without spaces (a field of the candidate line).
std::string WaysText(const LevelSolver& level, int budget) {
    std::string ways;
    for (const std::string& way : SpinnerPasses(level, budget)) {
        if (!ways.empty()) ways += ',';
        for (char ch : way)
            if (ch != ' ') ways += ch;
    }
    return ways.empty() ? "-" : ways;
}

std::string SolutionLetters(const std::vector<TurnMove>& solution) {
    std::string moves;
    for (TurnMove mv : solution) moves += MoveLetter(mv);
    return moves;
}

char Letter(FilledObjType kind) { return KindRow(kind).letter; }

// One settled board as text, top row first.
void Draw(const LevelSolver& level, const BoardPosition& state) {
    const int n = level.size();
    std::vector<std::string> rows(n, std::string(n, '.'));
    auto put = [&](CellPos p, char ch) { rows[n - 1 - p.row][p.col] = ch; };
    for (CellPos s : state.stars) put(s, Letter(FilledObjType::Star));
    for (CellPos c : state.coins) put(c, Letter(FilledObjType::Coin));
    for (CellPos d : level.doors()) put(d, Letter(FilledObjType::Door));
    for (CellPos f : level.fixedCells()) put(f, Letter(FilledObjType::StaticBoard));
    for (const RulesPiece& m : state.pieces)
        if (m.alive) put(m.at, Letter(m.kind));
    for (const std::string& r : rows) std::printf("  %s\n", r.c_str());
}

// What stopped the hero and what the door took on one move: the designer's notes beside the picture.
std::string Events(const LevelSolver& level, const BoardPosition& before, const BoardPosition& after) {
    std::string text;
    const int n = level.size();
    const int dr = after.dir == GridDir::Top ? -1 : after.dir == GridDir::Down ? 1 : 0;
    const int dc = after.dir == GridDir::Left ? -1 : after.dir == GridDir::Right ? 1 : 0;
    for (size_t i = 0; i < after.pieces.size(); ++i) {
        const RulesPiece& b = before.pieces[i];
        const RulesPiece& a = after.pieces[i];
        if (!b.alive) continue;
        if (!a.alive) {
            text += std::string("; door takes ") + Letter(a.kind);
            continue;
        }
        if (RoleOf(a.kind) != PieceRole::Hero || a.at == b.at) continue;
        const CellPos next{a.at.row + dr, a.at.col + dc};
        std::string by = "the wall";
        if (next.row >= 0 && next.col >= 0 && next.row < n && next.col < n) {
            for (CellPos f : level.fixedCells())
                if (f == next) by = "a fixed block";
            for (const RulesPiece& m : after.pieces)
                if (m.alive && m.at == next) by = std::string("a ") + Letter(m.kind);
        }
        text += "; hero stopped by " + by;
    }
    if (after.coinsTaken > before.coinsTaken) text += "; coin";
    if (after.starsTaken > before.starsTaken) text += "; star";
    return text;
}

int Show(const char* mode, const char* layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    if (!read) {
        std::fprintf(stderr, "%s\n", read.error().c_str());
        return 1;
    }
    auto level = LevelSolver::FromLayout(*read);
    if (!level) {
        std::fprintf(stderr, "%s\n", level.error().c_str());
        return 1;
    }
    SolveReport report = level->Solve();
    std::printf("optimum %d, solution %s\n", report.optimum, MovesText(report.solution).c_str());
    Draw(*level, level->start());
    const auto boards = level->Replay(report.solution);
    for (size_t i = 0; i < boards.size(); ++i) {
        // The picture stays in the board's own frame; the arrow shows where its pieces fell.
        const char* fall = boards[i].dir == GridDir::Top     ? "down"
                           : boards[i].dir == GridDir::Right ? "right"
                           : boards[i].dir == GridDir::Down  ? "up"
                                                             : "left";
        std::printf("%c: pieces fall %s%s%s\n", MoveLetter(report.solution[i]), fall,
                    boards[i].passed ? ", passed" : "",
                    Events(*level, i ? boards[i - 1] : level->start(), boards[i]).c_str());
        Draw(*level, boards[i]);
    }
    return 0;
}

// Fewest quarter turns with quarter turns only; -1 when none pass.
int OptimumWithoutHalfTurns(const LevelSolver& level, size_t maxStates) {
    std::map<std::string, int> seen;
    std::vector<BoardPosition> frontier{level.start()};
    auto key = [&level](const BoardPosition& s) {
        return level.LayoutOf(s) + char('0' + int(s.dir)) + std::to_string(s.coinsTaken);
    };
    seen[key(level.start())] = 0;
    for (int depth = 1; !frontier.empty() && seen.size() < maxStates; ++depth) {
        std::vector<BoardPosition> next;
        for (const BoardPosition& s : frontier)
            for (TurnMove m : {TurnMove::Clockwise, TurnMove::CounterClockwise}) {
                BoardPosition t = level.Step(s, m);
                if (t.passed) return depth;
                if (seen.try_emplace(key(t), depth).second) next.push_back(std::move(t));
            }
        frontier = std::move(next);
    }
    return -1;
}

int OptimumOf(const char* mode, const std::string& layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    if (!read) return -2;
    auto level = LevelSolver::FromLayout(*read);
    if (!level) return -2;
    SolveReport r = level->Solve(400000);
    return r.solvable ? r.optimum : -1;
}

std::vector<std::string> Entries(const std::string& layout) {
    std::vector<std::string> entries;
    for (size_t at = 0; at < layout.size();) {
        size_t end = layout.find(';', at);
        if (end == std::string::npos) end = layout.size();
        if (end > at) entries.push_back(layout.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

std::string Without(const std::vector<std::string>& entries, size_t skip) {
    std::string layout;
    for (size_t j = 0; j < entries.size(); ++j)
        if (j != skip) layout += entries[j] + ";";
    return layout;
}

// Every piece but what a level is about: its hero, its door and its pick-ups.
bool Removable(const std::string& entry) {
    const std::string_view word = std::string_view(entry).substr(0, entry.find('|'));
    for (const PieceKind& row : PIECE_KINDS)
        if (row.word == word)
            return row.role != PieceRole::Hero && row.role != PieceRole::Door && row.role != PieceRole::Star &&
                   row.role != PieceRole::Coin;
    return true;
}

// The candidate line for a layout, with what each piece is for.
void Describe(const char* mode, const std::string& layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    if (!read) return;
    auto level = LevelSolver::FromLayout(*read);
    if (!level) return;
    const SolveReport report = level->Solve(400000);
    if (!report.solvable) return;
    const int o = report.optimum;
    const std::array<int, 3> budgets = StarBudgets(o);
    const double rate = PlayAtRandom(*level, budgets[2], 2000, 7).rate();
    const std::vector<std::string> entries = Entries(layout);
    std::string need, help, wall, idle;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!Removable(entries[i])) continue;
        const int without = OptimumOf(mode, Without(entries, i));
        std::string& list = without == -1 ? need : without > o ? help : without < o && without >= 0 ? wall : idle;
        list += (list.empty() ? "" : ",") + entries[i].substr(0, entries[i].find('|')) + "@" +
                entries[i].substr(entries[i].find('|') + 1);
    }
    const int quarterOnly = OptimumWithoutHalfTurns(*level, 200000);
    std::printf("%d %zu %zu %s %s %s %.4f %s %s need=%s help=%s wall=%s idle=%s flip=%d\n", o, report.reachable,
                report.dead, StarBudgetText(budgets).c_str(), mode, WaysText(*level, budgets[2]).c_str(), rate,
                SolutionLetters(report.solution).c_str(), layout.c_str(), need.empty() ? "-" : need.c_str(),
                help.empty() ? "-" : help.c_str(), wall.empty() ? "-" : wall.c_str(), idle.empty() ? "-" : idle.c_str(),
                quarterOnly < 0 || quarterOnly > o ? 1 : 0);
    std::fflush(stdout);
}

// The layout with its pieces at rest, as a level must start; empty when coming to rest would already
// take a pick-up or feed the door.
std::string Settled(const char* mode, const std::string& layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    if (!read) return "";
    auto level = LevelSolver::FromLayout(*read);
    if (!level) return "";
    const BoardPosition rest = level->Settle(level->start());
    if (rest.passed || rest.coinsTaken > 0 || rest.stars.size() != level->start().stars.size()) return "";
    for (const RulesPiece& p : rest.pieces)
        if (!p.alive) return "";
    return level->LayoutOf(rest);
}

bool AtRest(const char* mode, const std::string& layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    if (!read) return false;
    auto level = LevelSolver::FromLayout(*read);
    return level && level->LayoutOf(level->start()) == level->LayoutOf(level->Settle(level->start()));
}

// Takes away, one at a time, pieces whose loss changes neither the optimum nor the passes by spinning;
// what is left must still be at rest (a piece that stood on a removed one would hang in the air).
std::string Tighten(const char* mode, std::string layout) {
    const int optimum = OptimumOf(mode, layout);
    auto spins = [mode](const std::string& text) {
        auto read = LayoutReader::ReadLevel(mode, "1|2|3", text);
        auto level = LevelSolver::FromLayout(*read);
        return SpinnerPasses(*level, StarBudgets(level->Solve(400000).optimum)[2]).size();
    };
    const size_t spinning = spins(layout);
    for (bool removed = true; removed;) {
        removed = false;
        const std::vector<std::string> entries = Entries(layout);
        for (size_t i = 0; i < entries.size() && !removed; ++i) {
            if (!Removable(entries[i])) continue;
            const std::string without = Without(entries, i);
            if (!AtRest(mode, without)) continue;
            if (OptimumOf(mode, without) != optimum || spins(without) > spinning) continue;
            layout = without;
            removed = true;
        }
    }
    return layout;
}

enum class Rework { None, Tighten, Settle };

int Why(Rework rework) {
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::vector<std::string> fields;
        for (size_t at = 0; at <= line.size();) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            fields.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        if (fields.size() < 9) continue;
        const char* mode = fields[4] == "Collect" ? "Collect" : "Escape";
        const std::string layout = rework == Rework::Tighten  ? Tighten(mode, fields[8])
                                   : rework == Rework::Settle ? Settled(mode, fields[8])
                                                              : fields[8];
        if (!layout.empty()) Describe(mode, layout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--why") return Why(Rework::None);
    if (argc == 2 && std::string(argv[1]) == "--tighten") return Why(Rework::Tighten);
    if (argc == 2 && std::string(argv[1]) == "--settle") return Why(Rework::Settle);
    if (argc == 4 && std::string(argv[1]) == "--show") return Show(argv[2], argv[3]);
    if (argc < 4) {
        std::fprintf(stderr, "usage: levelgen CHAPTER SEED TRIES [MIN_OPTIMUM]\n");
        return 2;
    }
    const int chapter = std::atoi(argv[1]);
    LevelGenerator generator(chapter, static_cast<std::uint64_t>(std::atoll(argv[2])));
    const int tries = std::atoi(argv[3]);
    LevelTryOptions options;
    options.minOptimum = argc > 4 ? std::atoi(argv[4]) : 2;
    if (argc > 5) {
        auto mode = LayoutReader::ReadLevelMode(argv[5]);
        if (!mode) {
            std::fprintf(stderr, "%s\n", mode.error().c_str());
            return 2;
        }
        options.onlyMode = *mode;
    }
    std::set<std::string> seen;
    for (int attempt = 0; attempt < tries; ++attempt) {
        std::optional<GeneratedLevel> made = generator.Try(options);
        if (!made || !seen.insert(made->layout).second) continue;
        const SolveReport& report = made->report;
        const std::array<int, 3> budgets = StarBudgets(report.optimum);
        auto read = LayoutReader::ReadLevel(made->modeText(), "1|2|3", made->layout);
        auto picked = LevelSolver::FromLayout(*read);
        const double rate = PlayAtRandom(*picked, budgets[2], 2000, 7).rate();
        std::printf("%d %zu %zu %s %s %s %.4f %s %s\n", report.optimum, report.reachable, report.dead,
                    StarBudgetText(budgets).c_str(), made->modeText(), WaysText(*picked, budgets[2]).c_str(), rate,
                    SolutionLetters(report.solution).c_str(), made->layout.c_str());
        std::fflush(stdout);
    }
    return 0;
}
