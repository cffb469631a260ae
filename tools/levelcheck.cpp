// levelcheck [--markdown] [--max-states N] [--games N] [--seed S] [--ideas FILE] [--threads N] LEVEL_TABLE
// Proves every level of the table passable, prints its fewest quarter turns, its star budgets and a
// shortest solution (L = swipe left, R = swipe right, F = half turn), and how it plays without thought:
// the one-way patterns that pass it and the random player's pass rate over N seeded games (default 2000).
// With the list of ideas, every level needs one. Exits 1 when any row is bad or a chapter does not rise.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/level_check.h"

int main(int argc, char** argv) {
    bool markdown = false;
    LevelCheckOptions options;
    std::string path, ideasPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--markdown") {
            markdown = true;
        } else if (arg == "--max-states" && i + 1 < argc) {
            options.maxStates = std::stoul(argv[++i]);
        } else if (arg == "--games" && i + 1 < argc) {
            options.randomGames = std::stoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            options.randomSeed = std::stoull(argv[++i]);
        } else if (arg == "--ideas" && i + 1 < argc) {
            ideasPath = argv[++i];
        } else if (arg == "--threads" && i + 1 < argc) {
            options.threads = std::stoi(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "unknown option " << arg << "\n";
            return 2;
        } else {
            path = arg;
        }
    }
    if (path.empty()) {
        std::cerr << "usage: levelcheck [--markdown] [--max-states N] [--games N] [--seed S] [--ideas FILE] [--threads N] "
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
