// Two weeks of the level of the day, each made as the game makes it and then held again to the day's
// rules and to the level checker's own proof with its full bound.
#include "tools/daily_check.h"

#include <gtest/gtest.h>

namespace {

TEST(DailyCheck, FourteenConsecutiveDaysPassEveryRule) {
    const DailyCheckResult result = CheckDays(20812, 20825);
    ASSERT_EQ(result.rows.size(), 14u);
    for (const DailyCheckRow& row : result.rows) {
        EXPECT_TRUE(row.problems.empty()) << DailyCheckText(result);
        EXPECT_GE(row.optimum, 5);
        EXPECT_LE(row.optimum, 12);
    }
    EXPECT_TRUE(result.ok());
    ASSERT_NE(result.slowest(), nullptr);
    EXPECT_NE(DailyCheckText(result).find("Slowest day: "), std::string::npos);
}

}  // namespace
