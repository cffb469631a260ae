// levelcheck [--markdown] [--max-states N] [--games N] [--seed S] [--ideas FILE] [--threads N] LEVEL_TABLE
// levelcheck --days A-B
// Proves every level of the table passable, prints its fewest quarter turns, its star budgets and a
// shortest solution (L = swipe left, R = swipe right, F = half turn), and how it plays without thought:
// the one-way patterns that pass it and the random player's pass rate over N seeded games (default 2000).
// With the list of ideas, every level needs one. Exits 1 when any row is bad or a chapter does not rise.
// With --days it checks the levels of the day for days A to B (UTC day numbers, days since 1 January
// 1970) instead, each made as the game makes it, and names the slowest day; exits 1 when a day fails.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "board/daily_level.h"
#include "frame/number_text.h"
#include "tools/daily_check.h"
#include "tools/level_check.h"

int main(int argc, char** argv) {
    bool markdown = false;
    LevelCheckOptions options;
    std::string path, ideasPath;
    std::optional<std::pair<int, int>> days;
    // A number option's value, read as the game reads its numbers; a bad one ends the run with a line.
    auto number = [&](int& i, const std::string& name, auto lo, auto hi, auto& out) {
        if (GameFrame::ParseNumberIn(argv[++i], lo, hi, out)) return true;
        std::cerr << name << " takes a whole number from " << lo << " to " << hi << ", not '" << argv[i] << "'\n";
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--markdown") {
            markdown = true;
        } else if (arg == "--max-states" && i + 1 < argc) {
            if (!number(i, arg, size_t{1}, std::numeric_limits<size_t>::max(), options.maxStates)) return 2;
        } else if (arg == "--games" && i + 1 < argc) {
            if (!number(i, arg, 0, std::numeric_limits<int>::max(), options.randomGames)) return 2;
        } else if (arg == "--seed" && i + 1 < argc) {
            if (!number(i, arg, uint64_t{0}, std::numeric_limits<uint64_t>::max(), options.randomSeed)) return 2;
        } else if (arg == "--days" && i + 1 < argc) {
            const std::string range = argv[++i];
            const size_t dash = range.find('-', 1);
            int first = 0, last = 0;
            const int most = DailyClock::LAST_DAY;
            if (dash == std::string::npos || !GameFrame::ParseNumberIn(range.substr(0, dash), 0, most, first) ||
                !GameFrame::ParseNumberIn(range.substr(dash + 1), 0, most, last) || last < first) {
                std::cerr << "--days takes a range of day numbers A-B with 0 <= A <= B <= " << most << ", not '"
                          << range << "'\n";
                return 2;
            }
            days = {first, last};
        } else if (arg == "--ideas" && i + 1 < argc) {
            ideasPath = argv[++i];
        } else if (arg == "--threads" && i + 1 < argc) {
            if (!number(i, arg, 1, 1024, options.threads)) return 2;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "unknown option " << arg << "\n";
            return 2;
        } else {
            path = arg;
        }
    }
    if (days) {
        if (!path.empty()) {
            std::cerr << "--days checks the levels of the day, not a level table: drop " << path << "\n";
            return 2;
        }
        const DailyCheckResult result = CheckDays(days->first, days->second);
        std::cout << DailyCheckText(result);
        return result.ok() ? 0 : 1;
    }
    if (path.empty()) {
        std::cerr << "usage: levelcheck --days A-B\n       levelcheck [--markdown] [--max-states N] [--games N] "
                     "[--seed S] [--ideas FILE] [--threads N] "
                     "LEVEL_TABLE\n";
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot open " << path << "\n";
        return 1;
    }
    if (!ideasPath.empty()) {
        std::ifstream ideas(ideasPath, std::ios::binary);
        if (!ideas) {
            std::cerr << "cannot open " << ideasPath << "\n";
            return 1;
        }
        options.ideas.assign(std::istreambuf_iterator<char>(ideas), std::istreambuf_iterator<char>());
        if (options.ideas.empty()) options.ideas = "#";
    }
    TableBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LevelCheckResult result = CheckLevelTable(bytes, options);
    if (markdown) {
        std::cout << LevelCheckMarkdown(result);
        if (!result.ok()) std::cerr << LevelCheckText(result);
    } else {
        std::cout << LevelCheckText(result);
    }
    return result.ok() ? 0 : 1;
}
