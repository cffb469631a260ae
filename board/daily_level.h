// The level of the day: one new puzzle every UTC day, the same for every player, made on the device
// with no network. The day's number (days since 1 January 1970, UTC) seeds the level generator; the
// first candidate that passes every check of board/daily_checks.h is the day's level. A different
// generator or different checks make different days: the days of a build are the days of its code.
//
// Making a day's level is cut into slices (one try of the generator, or one step of the checks), each
// bounded by the boards its search may visit, so the play world makes it between frames without ever
// holding one up.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_rules.h"
#include "board/daily_checks.h"
#include "board/layout_reader.h"
#include "board/level_generator.h"
#include "save/daily_data.h"

struct DailyLevel {
    int day = 0;
    LevelMode mode = LevelMode::Escape;
    // The three star budgets as the level table writes them ("5|7|9").
    std::string stars;
    std::string layout;
    int optimum = 0;
    std::vector<TurnMove> solution;
    // Tries of the generator the day took.
    int tries = 0;

    const char* modeText() const { return mode == LevelMode::Collect ? "Collect" : "Escape"; }
    // The level as the game plays it.
    LevelLayout Read() const;
};

// The UTC day of the device's clock, or the day set for tests and previews.
class DailyClock {
public:
    // The most days the game counts (about the year 4700); a clock beyond is read as this day.
    static constexpr int LAST_DAY = DailyData::LAST_DAY;

    static int Today();
    static int DayOf(std::chrono::system_clock::time_point when);
    // Seconds of the clock before Today() changes; INFINITY while a day is taken as today.
    static double SecondsToNextDay();
    // Takes `day` as today (tests, --today); none goes back to the clock.
    static void SetToday(std::optional<int> day) { s_Today = day; }

private:
    static inline std::optional<int> s_Today;
};

class DailyLevelMaker {
public:
    // A day that found nothing in this many tries has no level (no day in years of days comes near).
    static constexpr int MAX_TRIES = 20000;

    explicit DailyLevelMaker(int day);

    // One slice; false once the level is ready or the day failed.
    bool Advance();
    // The work of the last slice, in boards looked at (board/daily_checks.h).
    long lastCost() const { return m_LastCost; }
    // The rest of the work at once (the command line and tools).
    void Finish();
    bool ready() const { return m_Level.has_value(); }
    bool failed() const { return m_Failed; }
    int day() const { return m_Day; }
    // The day's level once ready.
    const DailyLevel* level() const { return m_Level ? &*m_Level : nullptr; }
    int tries() const { return m_Generator.tries(); }
    // Candidates that reached the checks, and the slices spent so far.
    int candidates() const { return m_Candidates; }
    long slices() const { return m_Slices; }

    static std::uint64_t SeedOf(int day);
    // The chapter whose pieces the day throws: 3, 4 or 5.
    static int ChapterOf(int day);

private:
    int m_Day;
    LevelGenerator m_Generator;
    std::unique_ptr<DailyLevelChecks> m_Checks;
    std::optional<DailyLevel> m_Level;
    bool m_Failed = false;
    int m_Candidates = 0;
    long m_Slices = 0;
    long m_LastCost = 0;
};
