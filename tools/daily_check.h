// Checks the levels of a range of days as the game makes them: each day's level is made again from its
// seed, measured by the table checker's rules of a good level in one piece and with their full search
// bound (board/level_quality.h), proved by the checker's own search (its three-star budget must be the
// optimum, every piece at rest at the start), and made a second time to show that it comes out the same.
// Reports each day and the slowest.
#pragma once
#include <string>
#include <vector>

struct DailyCheckRow {
    int day = 0;
    std::string mode;
    std::string stars;
    std::string layout;
    std::string solution;
    int optimum = -1;
    int tries = 0;
    int candidates = 0;
    long slices = 0;
    int greedyPasses = 0;
    double seconds = 0;
    std::vector<std::string> problems;
};

struct DailyCheckResult {
    std::vector<DailyCheckRow> rows;
    bool ok() const;
    // The row that took longest to make; null without rows.
    const DailyCheckRow* slowest() const;
};

DailyCheckResult CheckDays(int first, int last);
std::string DailyCheckText(const DailyCheckResult& result);
