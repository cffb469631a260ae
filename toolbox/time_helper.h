// Small date helpers over tick counts kept as decimal text (100 ns units since the start of year 1).
// "Now" is the device's local clock unless a test sets a clock of its own.
#pragma once
#include <functional>
#include <string_view>

#include "toolbox/date_time.h"

namespace GameFrame {

class TimeHelper {
public:
    // The date-time of the tick count in `target`; the minimum date-time for empty text.
    // Text that is not a decimal integer throws std::invalid_argument; a count outside the calendar
    // throws std::out_of_range.
    static DateTime TicksToDateTime(std::string_view target);
    // Whole seconds from the tick count in `target` to now (truncated, limited to the int range);
    // 2147483647 for empty text. Bad text throws as above.
    static int PassSecond(std::string_view target);
    static TimeSpan GetSurplusTime(DateTime targetTime);  // target minus now
    static TimeSpan GetPastTime(DateTime targetTime);     // now minus target
    // Only the day of the month is compared, so the same day of another month counts as today.
    static bool IsToday(DateTime targetTime);
    static bool IsYesterday(DateTime targetTime);

    static DateTime Now();
    // Replaces the clock behind Now(); an empty function restores the device clock.
    static void SetClock(std::function<DateTime()> clock);

private:
    static int64_t ParseTicks(std::string_view target);
};

}  // namespace GameFrame
