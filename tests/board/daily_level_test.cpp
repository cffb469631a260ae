// The level of the day: the same level for a day on every run and build, made in slices that add up to
// the same level as making it at once, and held to the rules that make it a puzzle.
#include "board/daily_level.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

LevelSolver Level(const char* mode, const std::string& layout) {
    auto read = LayoutReader::ReadLevel(mode, "1|2|3", layout);
    EXPECT_TRUE(read.ok()) << read.error();
    auto solver = LevelSolver::FromLayout(*read);
    EXPECT_TRUE(solver.ok()) << solver.error();
    return *solver;
}

GeneratedLevel Candidate(LevelMode mode, const std::string& layout) {
    GeneratedLevel made;
    made.mode = mode;
    made.layout = layout;
    made.report = Level(mode == LevelMode::Collect ? "Collect" : "Escape", layout).Solve();
    return made;
}

// These are the days of this build's generator and checks. A change to either changes the days from
// the build that ships it: then these texts are updated on purpose, never to make the test pass.
TEST(DailyLevel, FixedDaysGiveTheirLevelOnEveryRunAndBuild) {
    struct Case {
        int day;
        const char* mode;
        const char* stars;
        const char* layout;
    };
    const Case cases[] = {
        {20812, "Escape", "12|15|18",
         "Player|0_4;Door|2_5;StaticBoard|1_2;StaticBoard|4_4;MovableBoard|5_4;LimitedMovableBoard|0_3_0_3_4_3;"
         "Star|6_5;Star|3_5;Star|6_4;"},
        {20813, "Collect", "9|12|14",
         "Player|0_2;StaticBoard|1_6;StaticBoard|0_1;Police|1_1;Coin|6_4;Coin|0_5;Coin|3_4;"},
        {21000, "Escape", "8|10|12",
         "Player|4_0;Door|5_1;StaticBoard|3_2;StaticBoard|4_1;StaticBoard|1_2;OneSideBoardVertical|3_0;"
         "OneSideBoardHorizontal|5_5;MovableBoard|4_2;MovableBoard|0_4;Star|1_5;"},
    };
    for (const Case& c : cases) {
        DailyLevelMaker maker(c.day);
        maker.Finish();
        ASSERT_TRUE(maker.ready()) << "day " << c.day;
        const DailyLevel& level = *maker.level();
        EXPECT_EQ(level.day, c.day);
        EXPECT_STREQ(level.modeText(), c.mode) << "day " << c.day;
        EXPECT_EQ(level.stars, c.stars) << "day " << c.day;
        EXPECT_EQ(level.layout, c.layout) << "day " << c.day;
    }
}

TEST(DailyLevel, SlicesAddUpToTheLevelMadeAtOnce) {
    for (int day : {0, 20812, 20813}) {
        DailyLevelMaker whole(day);
        whole.Finish();
        DailyLevelMaker sliced(day);
        long slices = 0;
        while (sliced.Advance()) ++slices;
        ASSERT_TRUE(sliced.ready());
        // Every slice but the last reports more to do; the last makes the level.
        EXPECT_EQ(slices + 1, sliced.slices());
        EXPECT_EQ(sliced.level()->layout, whole.level()->layout);
        EXPECT_EQ(sliced.level()->stars, whole.level()->stars);
        EXPECT_EQ(MovesText(sliced.level()->solution), MovesText(whole.level()->solution));
        EXPECT_FALSE(sliced.Advance()) << "a ready level takes no more slices";
        // The shortest solution passes the level as the game reads it, in its three-star budget.
        LevelSolver solver = Level(sliced.level()->modeText(), sliced.level()->layout);
        const auto boards = solver.Replay(sliced.level()->solution);
        ASSERT_FALSE(boards.empty());
        EXPECT_TRUE(boards.back().passed);
        EXPECT_EQ(sliced.level()->Read().starMoveCount.front(), sliced.level()->optimum);
    }
}

TEST(DailyLevel, NeighbouringDaysDiffer) {
    DailyLevelMaker a(20812), b(20813);
    a.Finish();
    b.Finish();
    EXPECT_NE(a.level()->layout, b.level()->layout);
}

TEST(DailyClock, CountsUtcDaysSinceNineteenSeventy) {
    using namespace std::chrono;
    struct Case {
        sys_days date;
        seconds into;
        int day;
    };
    const Case cases[] = {
        {sys_days{1970y / January / 1}, 0s, 0},
        {sys_days{1970y / January / 1}, 86399s, 0},
        {sys_days{1970y / January / 2}, 0s, 1},
        {sys_days{2026y / December / 25}, 0s, 20812},
        // A minute before midnight UTC is still the old day, wherever the player is.
        {sys_days{2026y / December / 25}, 23h + 59min, 20812},
        {sys_days{1969y / December / 31}, 0s, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyClock::DayOf(system_clock::time_point(c.date) + c.into), c.day);
    DailyClock::SetToday(1234);
    EXPECT_EQ(DailyClock::Today(), 1234);
    DailyClock::SetToday(std::nullopt);
    EXPECT_EQ(DailyClock::Today(), DailyClock::DayOf(system_clock::now()));
}

TEST(DailyChecks, EachRuleTurnsAwayTheLevelThatBreaksIt) {
    // Day 20813's level passes every rule; one fixed block more in a cell that changes nothing is idle.
    const std::string good = "Player|0_2;StaticBoard|1_6;StaticBoard|0_1;Police|1_1;Coin|6_4;Coin|0_5;Coin|3_4;";
    struct Case {
        const char* name;
        LevelMode mode;
        std::string layout;
        const char* problem;  // the start of the problem; empty for a good level
    };
    const Case cases[] = {
        {"the day's level", LevelMode::Collect, good, ""},
        {"an idle block", LevelMode::Collect, "StaticBoard|4_4;" + good, "jobs: StaticBoard at 4_4 has no job"},
        {"too short", LevelMode::Collect, "StaticBoard|6_5;" + good, "optimum: needs 3 quarter turns"},
        {"spun through", LevelMode::Collect, "StaticBoard|2_2;" + good, "spinner: passes within its one-star budget"},
        {"cannot be passed", LevelMode::Collect, "StaticBoard|1_0;" + good, "optimum: needs -1 quarter turns"},
        // An empty board with the hero and door in opposite corners: one way round carries the hero there.
        {"corners", LevelMode::Escape, "Player|0_0;Door|6_6;", "optimum: needs"},
    };
    for (const Case& c : cases) {
        DailyLevelChecks checks(Candidate(c.mode, c.layout));
        checks.Finish();
        EXPECT_EQ(checks.passed(), std::string(c.problem).empty()) << c.name << ": " << checks.problem();
        EXPECT_EQ(checks.problem().rfind(c.problem, 0), 0u) << c.name << ": " << checks.problem();
    }
}

}  // namespace
