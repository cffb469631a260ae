/*
 * Turns a day number into one puzzle, a slice at a time. Advance either steps the checks of the
 * present candidate or asks the generator for a new one; a candidate that passes becomes m_Level,
 * and one that fails is dropped for the next try. Chapter and generator are seeded from the day
 * number alone, so a day repeats the same tries in the same order.
 */
#include "board/daily_level.h"

#include <algorithm>
#include <limits>

#include "board/star_budget.h"

LevelLayout DailyLevel::Read() const {
    auto read = LayoutReader::ReadLevel(modeText(), stars, layout);
    // A layout that does not read gives a default level, not an error.
    return read ? *read : LevelLayout{};
}

int DailyClock::Today() {
    if (s_Today) return *s_Today;
    return DayOf(std::chrono::system_clock::now());
}

double DailyClock::SecondsToNextDay() {
    if (s_Today) return std::numeric_limits<double>::infinity();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto next = std::chrono::floor<std::chrono::days>(since) + std::chrono::days(1);
    return std::chrono::duration<double>(next - since).count();
}

int DailyClock::DayOf(std::chrono::system_clock::time_point when) {
    const auto days = std::chrono::floor<std::chrono::days>(when.time_since_epoch()).count();
    // A clock before 1970 floors to a negative day and reads as day 0.
    return static_cast<int>(std::clamp<long long>(days, 0, LAST_DAY));
}

std::uint64_t DailyLevelMaker::SeedOf(int day) {
    // Neighbouring days get unrelated streams.
    return 0x4461'696c'7954'7572ull ^ (static_cast<std::uint64_t>(day) * 0x9E3779B97F4A7C15ull);
}

int DailyLevelMaker::ChapterOf(int day) {
    // The + 1 keeps this draw off the seed the generator itself starts from.
    engine::RandomStream rng(SeedOf(day) + 1);
    return rng.Range(3, 6);
}

DailyLevelMaker::DailyLevelMaker(int day) : m_Day(day), m_Generator(ChapterOf(day), SeedOf(day)) {}

bool DailyLevelMaker::Advance() {
    if (m_Level || m_Failed) return false;
    ++m_Slices;
    if (m_Checks) {
        m_Checks->Step();
        m_LastCost = m_Checks->lastCost();
        if (!m_Checks->done()) return true;
        if (m_Checks->passed()) {
            // A reference into m_Checks: what the level needs is copied out before the reset below
            // frees it.
            const GeneratedLevel& made = m_Checks->level();
            DailyLevel level;
            level.day = m_Day;
            level.mode = made.mode;
            level.stars = StarBudgetText(m_Checks->budgets());
            level.layout = made.layout;
            level.optimum = made.report.optimum;
            level.solution = made.report.solution;
            level.tries = m_Generator.tries();
            m_Level = std::move(level);
            m_Checks.reset();
            return false;
        }
        m_Checks.reset();
        return true;
    }
    // Reached only with no checks pending, so a candidate from the last try is still judged.
    if (m_Generator.tries() >= MAX_TRIES) {
        m_Failed = true;
        return false;
    }
    LevelTryOptions options;
    options.maxStates = DailyLevelChecks::MAX_STATES;
    options.minOptimum = DailyLevelChecks::MIN_OPTIMUM;
    std::optional<GeneratedLevel> made = m_Generator.Try(options);
    m_LastCost = m_Generator.lastCost();
    if (made && made->report.optimum <= DailyLevelChecks::MAX_OPTIMUM) {
        ++m_Candidates;
        m_Checks = std::make_unique<DailyLevelChecks>(std::move(*made));
    }
    return true;
}

void DailyLevelMaker::Finish() {
    while (Advance()) {
    }
}
