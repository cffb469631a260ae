/*
 * Turns tick text into dates and spans and measures them against one replaceable clock.
 * Comparisons with the present go through Now, so a function given to SetClock governs them all.
 * Tick text goes through ParseTicks, after the caller has dealt with the empty case.
 */
#include "toolbox/time_helper.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "frame/string_helper.h"

namespace GameFrame {

namespace {
std::function<DateTime()>& Clock() {
    // Built on the first call, so the clock can be set even while globals elsewhere are being
    // initialised.
    static std::function<DateTime()> clock;
    return clock;
}
}  // namespace

DateTime TimeHelper::Now() { return Clock() ? Clock()() : DateTime::LocalNow(); }

void TimeHelper::SetClock(std::function<DateTime()> clock) { Clock() = std::move(clock); }

int64_t TimeHelper::ParseTicks(std::string_view target) {
    long long value = 0;
    if (!StringHelper::ParseDecimal(StringHelper::Trim(target), value))
        throw std::invalid_argument("Not a tick count: '" + std::string(target) + "'");
    return value;
}

DateTime TimeHelper::TicksToDateTime(std::string_view target) {
    if (target.empty()) return DateTime::MinValue();
    return DateTime::FromTicks(ParseTicks(target));
}

int TimeHelper::PassSecond(std::string_view target) {
    if (target.empty()) return std::numeric_limits<int>::max();
    int64_t ticks = ParseTicks(target);
    // Difference in long double: a count near the ends of the range must not overflow.
    long double seconds = (static_cast<long double>(Now().ticks()) - ticks) / TimeSpan::TICKS_PER_SECOND;
    // The limits come before the cast, since converting a floating value outside the int range is
    // undefined. Tick 0 against a present-day clock is some 63 billion seconds and gives
    // 2147483647.
    if (seconds >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (seconds <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);  // truncates towards zero
}

TimeSpan TimeHelper::GetSurplusTime(DateTime targetTime) { return targetTime - Now(); }

TimeSpan TimeHelper::GetPastTime(DateTime targetTime) { return Now() - targetTime; }

bool TimeHelper::IsToday(DateTime targetTime) { return targetTime.day() == Now().day(); }

bool TimeHelper::IsYesterday(DateTime targetTime) { return Now().day() - targetTime.day() == 1; }

}  // namespace GameFrame
