// A calendar date-time and a time span, both counted in ticks of 100 nanoseconds; a date-time counts
// from the start of year 1 (proleptic Gregorian calendar), on the device's local clock.
#pragma once
#include <cstdint>

namespace GameFrame {

struct TimeSpan {
    static constexpr int64_t TICKS_PER_SECOND = 10000000;
    static constexpr int64_t TICKS_PER_DAY = 86400 * TICKS_PER_SECOND;

    int64_t ticks = 0;

    double totalSeconds() const { return static_cast<double>(ticks) / TICKS_PER_SECOND; }
    double totalDays() const { return static_cast<double>(ticks) / TICKS_PER_DAY; }
    friend bool operator==(TimeSpan, TimeSpan) = default;
};

class DateTime {
public:
    // 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr int64_t MAX_TICKS = 3155378975999999999LL;

    constexpr DateTime() = default;
    // Throws std::out_of_range outside [0, MAX_TICKS].
    static DateTime FromTicks(int64_t ticks);
    // Throws std::out_of_range for a date that does not exist.
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static constexpr DateTime MinValue() { return DateTime(); }
    // The device's local clock.
    static DateTime LocalNow();

    int64_t ticks() const { return m_Ticks; }
    int year() const;
    int month() const;
    int day() const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return {a.m_Ticks - b.m_Ticks}; }
    friend bool operator==(DateTime, DateTime) = default;

private:
    struct Civil {
        int year, month, day;
    };
    Civil civil() const;

    int64_t m_Ticks = 0;
};

}  // namespace GameFrame
