// The record of the level of the day, apart from the progress of the 45 levels: the best rating ever
// earned on each day's level (a later, poorer pass of the same day keeps the better one), and from it
// the streak of days in a row whose level was passed. Written as
// {"dayDataList":[{"day":20812,"star":3},...]}, kept like the progress (enciphered, written whole).
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "save/i_data_class.h"

class DayData {
public:
    DayData() = default;
    DayData(int day, int star) : day(day), star(star) {}

    // Days since 1 January 1970, UTC.
    int day = 0;
    // The best rating (0 to 3) of that day's level.
    int star = 0;
};

class DailyData : public IDataClass {
public:
    static constexpr const char* FULL_NAME = "DailyData";
    static constexpr int MAX_STAR = 3;
    // The last day number the game counts (about the year 4700).
    static constexpr int LAST_DAY = 1'000'000;
    // Days kept: ten years of daily play; the oldest go first.
    static constexpr size_t MAX_DAYS = 3660;

    // The entry of `day`, or null when its level was never passed.
    const DayData* GetDayData(int day) const;
    // Records a pass of the day's level with its rating, keeping the best of the day, and writes the
    // record at once. False when the write failed (the record keeps the pass and tries again later).
    bool OnDayPassed(int day, int star);
    // Days in a row, ending today, whose level was passed; a streak that reaches yesterday still
    // counts while today's level is not passed yet.
    int Streak(int today) const;

    // Ascending by day, one entry a day.
    std::vector<DayData> dayDataList;
};

void to_json(nlohmann::ordered_json& j, const DayData& d);
void to_json(nlohmann::ordered_json& j, const DailyData& d);
void from_json(const nlohmann::ordered_json& j, DailyData& d);
