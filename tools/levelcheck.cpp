// levelcheck [--markdown] [--max-states N] LEVEL_TABLE
// Proves every level of the table passable, prints its fewest quarter turns, its star budgets and a
// shortest solution (L = swipe left, R = swipe right, F = half turn). Exits 1 when any row is bad.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/level_check.h"

int main(int argc, char** argv) {
    bool markdown = false;
    LevelCheckOptions options;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--markdown") {
            markdown = true;
        } else if (arg == "--max-states" && i + 1 < argc) {
            options.maxStates = std::stoul(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "unknown option " << arg << "\n";
            return 2;
        } else {
            path = arg;
        }
    }
    if (path.empty()) {
        std::cerr << "usage: levelcheck [--markdown] [--max-states N] LEVEL_TABLE\n";
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot open " << path << "\n";
        return 1;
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
