/*
 * Converts between calendar dates and ticks by way of a day count. FromDate and LocalNow add up
 * days and seconds or clock time and pass the result to FromTicks, whose range check they share;
 * year, month and day go back through civil. The day helpers count from 1970-01-01, so
 * UNIX_EPOCH_DAYS shifts between that and year 1.
 */
#include "toolbox/date_time.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace GameFrame {

namespace {

// Days from 1970-01-01 to the given civil date, and back (the well-known era-based conversion).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day at the end: 1970-01-01 counts as year
    // 1969, month 10, giving era 4, yoe 369, doy 306 and doe 135080, so 4 * 146097 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 0 to 9 are March to December, and 10 and 11 are January and
    // February, which belong to the next year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_DAYS = 719162;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks > MAX_TICKS) throw std::out_of_range("Ticks out of the date-time range.");
    DateTime t;
    t.m_Ticks = ticks;
    return t;
}

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
    static constexpr int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DAYS_IN_MONTH[month - 1] + (month == 2 && IsLeap(year)) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("Not a valid date-time.");
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UNIX_EPOCH_DAYS;
    int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return FromTicks(seconds * TimeSpan::TICKS_PER_SECOND);
}

DateTime DateTime::LocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // The clock counts UTC, so the zone's offset is added to get local time; one hour ahead adds
    // 36000000000 ticks.
    int64_t offsetTicks = static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TICKS_PER_SECOND;
    return FromTicks(unixTicks + offsetTicks + UNIX_EPOCH_DAYS * TimeSpan::TICKS_PER_DAY);
}

DateTime::Civil DateTime::civil() const {
    Civil c{};
    CivilFromDays(m_Ticks / TimeSpan::TICKS_PER_DAY - UNIX_EPOCH_DAYS, c.year, c.month, c.day);
    return c;
}

int DateTime::year() const { return civil().year; }
int DateTime::month() const { return civil().month; }
int DateTime::day() const { return civil().day; }

}  // namespace GameFrame
