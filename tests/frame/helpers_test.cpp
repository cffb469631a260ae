/*
 * Fixes the exact behaviour of the small helpers for enum names, ticks and dates, numbers in text
 * and word wrapping. Enum parsing and printing both go through the EnumNames table that is
 * specialised here for a test enum. The TimeHelper fixture puts its own settable time in place of
 * the clock, so differences can be compared exactly. Number reading and wrapping are checked from
 * tables of inputs and expected results.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "frame/event_id.h"
#include "frame/number_text.h"
#include "frame/string_helper.h"
#include "frame/word_wrap.h"
#include "toolbox/time_helper.h"

using namespace GameFrame;

namespace {
enum class Mode { Escape = 0, Collect = 1 };
}  // namespace

// A specialisation has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and reopened after. It must also come before the first use of the
// table for Mode.
template <>
struct GameFrame::EnumNames<Mode> {
    static constexpr EnumEntry<Mode> entries[] = {{Mode::Escape, "Escape"}, {Mode::Collect, "Collect"}};
};

namespace {

TEST(StringHelperTest, ParsesNamesAndValues) {
    struct Case {
        const char* text;
        Mode expected;
    };
    // Names and numbers are both accepted, with white space around them ignored and a leading plus
    // allowed.
    for (const Case& c :
         {Case{"Collect", Mode::Collect}, Case{"Escape", Mode::Escape}, Case{"  Collect\t\r\n", Mode::Collect},
          Case{"1", Mode::Collect}, Case{" 0 ", Mode::Escape}, Case{"+1", Mode::Collect}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringHelper::ParseStringToEnum<Mode>(c.text), c.expected);
    }
    EXPECT_EQ(StringHelper::ParseStringToEnum<FrameEventId>("5001"), FrameEventId::OnAfterApplicationPauseChange);
}

TEST(StringHelperTest, RefusesWrongCaseAndStrangers) {
    // A number must belong to an entry of the table, so "2" and "-1" fail although they read as
    // integers. White space is dropped only at the ends, and names joined by a comma are not
    // combined.
    for (const char* text : {"collect", "COLLECT", "", "   ", "Coll ect", "2", "-1", "1.0", "0x1", "Collect,Escape"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StringHelper::ParseStringToEnum<Mode>(text), std::invalid_argument);
    }
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand. If nothing were
    // thrown this block would pass silently; the loop above already covers that for the same
    // input.
    try {
        StringHelper::ParseStringToEnum<Mode>("collect");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Requested value 'collect' was not found in Mode.");
    }
}

TEST(StringHelperTest, PrintsNamesFromTheSameTable) {
    EXPECT_EQ(EnumToString(Mode::Collect), "Collect");
    EXPECT_EQ(EnumToString(EventId::OnGridSpawned), "OnGridSpawned");
    // Printing is more lenient than parsing: a value without an entry comes out as its number,
    // whereas the text "2", equally without one, is refused above.
    EXPECT_EQ(EnumToString(static_cast<Mode>(9)), "9");
    EXPECT_EQ(StringHelper::Format("{0} of {1}, {0} again", 3, "five"), "3 of five, 3 again");
}

class TimeHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the member at each call, so a test moves the time simply by assigning
        // to "now".
        TimeHelper::SetClock([this] { return now; });
    }
    // The clock holds a pointer to this fixture and has to be removed before the fixture is
    // destroyed.
    void TearDown() override { TimeHelper::SetClock(nullptr); }
    DateTime now = DateTime::FromDate(2024, 3, 15, 12, 0, 0);
};

TEST_F(TimeHelperTest, TickTexts) {
    EXPECT_EQ(TimeHelper::PassSecond(""), 2147483647);
    EXPECT_EQ(TimeHelper::TicksToDateTime(""), DateTime::MinValue());
    EXPECT_EQ(TimeHelper::TicksToDateTime(std::to_string(now.ticks())), now);

    // 90.5 s ago truncates to 90; a time ahead of now gives a negative count.
    EXPECT_EQ(TimeHelper::PassSecond(std::to_string(now.ticks() - 905000000)), 90);
    // A tick is 100 ns, ten million to the second, so 20000000 ticks ahead of now are 2 s.
    EXPECT_EQ(TimeHelper::PassSecond(std::to_string(now.ticks() + 20000000)), -2);
    // Year 1 is far more than an int of seconds away.
    EXPECT_EQ(TimeHelper::PassSecond("0"), 2147483647);

    for (const char* bad : {"abc", "12x", "1.5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TimeHelper::PassSecond(bad), std::invalid_argument);
        EXPECT_THROW(TimeHelper::TicksToDateTime(bad), std::invalid_argument);
    }
    // Two kinds of failure: "-1" reads as a number but lies before the first tick, so it is out of
    // range, while the next text does not fit in 64 bits and counts as malformed.
    EXPECT_THROW(TimeHelper::TicksToDateTime("-1"), std::out_of_range);
    EXPECT_THROW(TimeHelper::TicksToDateTime("99999999999999999999"), std::invalid_argument);
}

TEST_F(TimeHelperTest, CalendarAndDayComparisons) {
    EXPECT_EQ(now.year(), 2024);
    EXPECT_EQ(now.month(), 3);
    EXPECT_EQ(now.day(), 15);
    EXPECT_EQ(DateTime::FromDate(1, 1, 1).ticks(), 0);
    EXPECT_EQ(DateTime::FromDate(2024, 2, 29).day(), 29);
    // A day the month does not have is refused, not carried over into 1 March.
    EXPECT_THROW(DateTime::FromDate(2023, 2, 29), std::out_of_range);
    // The well-known tick count of the Unix epoch.
    EXPECT_EQ(DateTime::FromDate(1970, 1, 1).ticks(), 621355968000000000LL);

    // The day number decides, not the full date: with now on 15 March 2024, 15 February counts as
    // today and 14 January 2023 as yesterday.
    EXPECT_TRUE(TimeHelper::IsToday(DateTime::FromDate(2024, 2, 15)));  // one month ago, same day
    EXPECT_FALSE(TimeHelper::IsToday(DateTime::FromDate(2024, 3, 14)));
    EXPECT_TRUE(TimeHelper::IsYesterday(DateTime::FromDate(2024, 3, 14, 23, 59, 59)));
    EXPECT_TRUE(TimeHelper::IsYesterday(DateTime::FromDate(2023, 1, 14)));
    // Across a month boundary the day numbers do not differ by one.
    now = DateTime::FromDate(2024, 3, 1);
    EXPECT_FALSE(TimeHelper::IsYesterday(DateTime::FromDate(2024, 2, 29)));

    now = DateTime::FromDate(2024, 3, 15, 12, 0, 0);
    DateTime later = DateTime::FromDate(2024, 3, 15, 12, 1, 0);
    // The two functions measure the same minute from opposite ends: surplus is the given time
    // minus now, past is now minus the given time.
    EXPECT_EQ(TimeHelper::GetSurplusTime(later).totalSeconds(), 60.0);
    EXPECT_EQ(TimeHelper::GetPastTime(later).totalSeconds(), -60.0);
}

TEST(TimeHelperClockTest, DeviceClockIsNearTheLocalCalendar) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime now = TimeHelper::Now();
    // The clock is read twice, so only year and month are compared; finer fields would change more
    // often between the readings. tm_year counts from 1900 and tm_mon from 0.
    EXPECT_EQ(now.year(), local.tm_year + 1900);
    EXPECT_EQ(now.month(), local.tm_mon + 1);
}

}  // namespace

// The game's one reading of numbers in text, the same for tables, layouts, records, command line and
// scripts.
TEST(NumberTextTest, OneStrictReadingForEveryKindOfNumber) {
    using GameFrame::ParseNumber;
    // An empty optional means that the text must be refused for that type.
    struct {
        const char* text;
        std::optional<long long> asInt;
        std::optional<double> asFloat;
    } cases[] = {
        {"42", 42, 42.0},
        {" \t-7 ", -7, -7.0},
        {"+5", 5, 5.0},
        {"+-1", {}, {}},
        {"--1", {}, {}},
        {"- 1", {}, {}},
        {"", {}, {}},
        {"   ", {}, {}},
        {"12abc", {}, {}},
        {"0x10", {}, {}},
        {"1e3", {}, 1000.0},
        {"2.5", {}, 2.5},
        {".5", {}, 0.5},
        {"inf", {}, {}},
        {"nan", {}, {}},
        {"-inf", {}, {}},
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807.0},
        {"-9223372036854775808", std::numeric_limits<long long>::min(), -9223372036854775808.0},
        {"9223372036854775808", {}, 9223372036854775808.0},
    };
    // Each text is read both ways, since the answers may differ: "1e3" is no integer although its
    // value is whole, and 9223372036854775808 is one above the largest long long but still a valid
    // double.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNumber<long long>(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(ParseNumber<double>(c.text), c.asFloat) << '"' << c.text << '"';
    }
    // The type's own range decides.
    EXPECT_EQ(ParseNumber<int32_t>("2147483647"), 2147483647);
    EXPECT_EQ(ParseNumber<int32_t>("-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ParseNumber<int32_t>("2147483648"), std::nullopt);
    // A minus sign is not refused as such for an unsigned type; the value decides. "-0" gives 0,
    // while "-1" is refused and does not wrap to 4294967295.
    EXPECT_EQ(ParseNumber<uint32_t>("-0"), 0u);
    EXPECT_EQ(ParseNumber<uint32_t>("-1"), std::nullopt);
    // The largest float is about 3.4e38, so 1e40 is refused and not turned into infinity; a double
    // holds it.
    EXPECT_EQ(ParseNumber<float>("1e40"), std::nullopt);
    EXPECT_EQ(ParseNumber<double>("1e40"), 1e40);
}

// Rows for a box: broken at spaces, counted in characters (an accented letter is one), a long word alone.
TEST(WordWrap, BreaksAtSpacesCountingCharacters) {
    // In the first case "Only the" takes 8 characters and adding " hero" would make 13, over the
    // width of 12, so a new row starts. The accented pair is 7 characters but 11 bytes: it fits a
    // width of 7 and breaks at 6. Runs of spaces shrink to one, and those at the ends vanish.
    const struct {
        const char* line;
        size_t width;
        const char* rows;
    } cases[] = {
        {"Only the hero picks up coins.", 12, "Only the\nhero picks\nup coins."},
        {"Short", 12, "Short"},
        {"Unbreakablewordhere ok", 8, "Unbreakablewordhere\nok"},
        {"", 8, ""},
        {"  two   spaces  ", 20, "two spaces"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 7, "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 6, "\xC3\xA9t\xC3\xA9\n\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameFrame::WrapWords(c.line, c.width), c.rows) << c.line;
}
