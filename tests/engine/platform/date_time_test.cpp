// Date text round trips, parser rejects, calendar arithmetic and the overridable date service.
#include "engine/platform/date_time.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace tf {

// Readable failure messages.
static void PrintTo(const DateTime& value, std::ostream* out) {
    *out << value.to_iso();
}

namespace {

// Fills the fields without checking them, so it can also build impossible dates such as 2026-02-30
// for the is_valid() test. Leaving out the time gives midnight.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime{y, mo, d, h, mi, s};
}

// Each row is checked in both directions. Month, day and hour are written without leading zeros,
// minutes and seconds with two digits and the year with four. Hours map as 0 to 12 AM, 12 to 12 PM
// and 13 to 1 PM.
TEST(DateText, GeneralFormRoundTrips) {
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {at(2026, 12, 23, 4, 9, 43), "12/23/2026 4:09:43 AM"},
        {at(2027, 1, 5), "1/5/2027 12:00:00 AM"},            // midnight is 12 AM
        {at(2027, 1, 5, 0, 59, 59), "1/5/2027 12:59:59 AM"}, // still the midnight hour
        {at(2027, 1, 5, 12, 0, 0), "1/5/2027 12:00:00 PM"},  // noon is 12 PM
        {at(2027, 1, 5, 12, 30, 5), "1/5/2027 12:30:05 PM"},
        {at(2027, 1, 5, 11, 59, 59), "1/5/2027 11:59:59 AM"},
        {at(2027, 1, 5, 13, 0, 0), "1/5/2027 1:00:00 PM"},
        {at(2027, 1, 5, 23, 59, 59), "1/5/2027 11:59:59 PM"},
        {at(2024, 2, 29, 7, 5, 0), "2/29/2024 7:05:00 AM"},
        {at(1, 1, 1), "1/1/0001 12:00:00 AM"},
        {at(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_general_string(c.value), c.text);
        EXPECT_EQ(parse_general(c.text), c.value) << c.text;
    }
}

// The parser takes more than the formatter writes: no time at all (midnight), 24-hour time when
// there is no AM or PM, missing seconds (taken as 0), a lower-case designator, leading zeros and
// spaces around the text. For example "4:09 pm" gives hour 4 + 12 = 16.
TEST(DateText, ParserAcceptsDateOnlyAnd24HourForms) {
    struct Case {
        const char* text;
        DateTime value;
    };
    const Case cases[] = {
        {"12/23/2026", at(2026, 12, 23)},
        {"12/23/2026 16:09:43", at(2026, 12, 23, 16, 9, 43)},
        {"12/23/2026 0:00:00", at(2026, 12, 23)},
        {"12/23/2026 4:09 pm", at(2026, 12, 23, 16, 9, 0)},
        {"  02/03/2026 04:05:06 AM  ", at(2026, 2, 3, 4, 5, 6)},
        {"2/29/2000", at(2000, 2, 29)}, // divisible by 400: leap
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_general(c.text), c.value) << c.text;
}

// Bad input gives nullopt; nothing is clamped or carried over, so 2/30 does not turn into March 2
// and 4:60 does not turn into 5:00. Text left over after a complete date is refused as well.
TEST(DateText, ParserRejectsGarbageAndImpossibleDates) {
    const char* rejects[] = {
        "",
        "garbage",
        "2/30/2026", // no Feb 30
        "2/29/2025", // not a leap year
        "2/29/1900", // century, not a leap year
        "4/31/2026", // April has 30 days
        "13/1/2026",
        "0/1/2026",
        "1/0/2026",
        "12/23/26", // two-digit year
        "12/23/20266",
        "12-23-2026",
        "2026-12-23",
        "12/23/2026 24:00:00",
        "12/23/2026 13:00:00 PM", // a 12-hour time past 12
        "12/23/2026 4:60:00 AM",
        "12/23/2026 4:09:60 AM",
        "12/23/2026 4:09:43 XM",
        "12/23/2026 4:09:43 AM extra",
        "12/23/2026 4",
        "12/23/2026T4:09:43",
        "12/23/2026 4:09:43AM", // the designator is separated by a space
        "1/5/0000 12:00:00 AM", // year 0 does not exist
    };
    for (const char* text : rejects)
        EXPECT_EQ(parse_general(text), std::nullopt) << text;
}

// Date and time may be joined by "T" or a space, and the seconds or the whole time may be left
// out.
TEST(DateText, IsoFormsForTheCommandLine) {
    EXPECT_EQ(DateTime::parse_iso("2026-12-23T10:00:00"), at(2026, 12, 23, 10));
    EXPECT_EQ(DateTime::parse_iso("2026-12-23 10:00:00"), at(2026, 12, 23, 10));
    EXPECT_EQ(DateTime::parse_iso("2026-12-23 23:59"), at(2026, 12, 23, 23, 59));
    EXPECT_EQ(DateTime::parse_iso("2026-12-23"), at(2026, 12, 23));
    EXPECT_EQ(at(2026, 12, 23, 4, 9, 43).to_iso(), "2026-12-23T04:09:43");
    // Fields need their full width, so "2026-2-3" fails; an hour without minutes, a trailing "T"
    // and a zone suffix such as "Z" fail too.
    for (const char* text : {"", "2026-12-23T", "2026-2-3", "2026-02-30", "2026-12-23T24:00:00",
                             "2026-12-23X10:00", "2026-12-23T10:00:00Z", "12/23/2026", "2026-12-23T10"}) {
        EXPECT_EQ(DateTime::parse_iso(text), std::nullopt) << text;
    }
}

// Day 0 is 1970-01-01 and earlier dates are negative. 2000-01-01 is 30 * 365 + 7 = 10957.
// civil_from_days must undo days_from_civil on both sides of zero, and its result has midnight as
// the time.
TEST(Calendar, DayNumbersOfKnownDates) {
    EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
    EXPECT_EQ(days_from_civil(2000, 1, 1), 10957); // 30 years, 7 leap days
    EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
    EXPECT_EQ(civil_from_days(10957), at(2000, 1, 1));
    EXPECT_EQ(civil_from_days(-1), at(1969, 12, 31));
    EXPECT_EQ(civil_from_days(days_from_civil(2024, 2, 29)), at(2024, 2, 29));
}

// The result is the calendar day of b minus that of a, so it is negative when b is earlier.
// Dividing the elapsed seconds by 86400 would give 0 for the second row, where the expected answer
// is 1.
TEST(Calendar, WholeDayDifferencesIgnoreTheTimeOfDay) {
    struct Case {
        DateTime a, b;
        int days;
    };
    const Case cases[] = {
        {at(2026, 12, 23, 0, 0, 0), at(2026, 12, 23, 23, 59, 59), 0},
        {at(2026, 12, 23, 23, 59, 59), at(2026, 12, 24, 0, 0, 1), 1}, // two seconds apart, next day
        {at(2026, 12, 24), at(2026, 12, 23), -1},                     // clock set back
        {at(2026, 1, 31), at(2026, 2, 1), 1},                         // month boundary
        {at(2026, 12, 31), at(2027, 1, 1), 1},                        // year boundary
        {at(2024, 2, 28), at(2024, 3, 1), 2},                         // leap year passes Feb 29
        {at(2025, 2, 28), at(2025, 3, 1), 1},
        {at(2000, 2, 28), at(2000, 3, 1), 2}, // 400-year leap
        {at(1900, 2, 28), at(1900, 3, 1), 1}, // century without leap day
        {at(2023, 12, 31), at(2024, 12, 31), 366},
        {at(2024, 12, 31), at(2025, 12, 31), 365},
    };
    for (const Case& c : cases)
        EXPECT_EQ(days_between(c.a, c.b), c.days) << c.a.to_iso() << " -> " << c.b.to_iso();
}

TEST(Calendar, AddingCarriesThroughEveryField) {
    EXPECT_EQ(at(2026, 12, 31, 23, 59, 59).add_seconds(1), at(2027, 1, 1));
    EXPECT_EQ(at(2027, 1, 1).add_seconds(-1), at(2026, 12, 31, 23, 59, 59));
    // 3 * 86400 + 3661 seconds is 3 days, 1 hour, 1 minute and 1 second, so January 1 at midnight
    // becomes January 4 at 01:01:01.
    EXPECT_EQ(at(2026, 1, 1).add_seconds(3 * 86400 + 3661), at(2026, 1, 4, 1, 1, 1));
    EXPECT_EQ(at(2024, 2, 28, 12).add_days(1), at(2024, 2, 29, 12));
    // 365 days back from 2025-03-01 is 2024-03-01, and one more day lands on the leap day. The
    // time of day is left as it was.
    EXPECT_EQ(at(2025, 3, 1, 8, 30).add_days(-366), at(2024, 2, 29, 8, 30));
    EXPECT_EQ(at(2026, 5, 17, 22, 4, 1).date(), at(2026, 5, 17));
}

TEST(Calendar, OrderingComparesFieldsFromYearDown) {
    EXPECT_LT(at(2026, 12, 23, 4, 9, 42), at(2026, 12, 23, 4, 9, 43));
    EXPECT_LT(at(2026, 12, 31, 23, 59, 59), at(2027, 1, 1));
    // The month decides before day and hour are looked at, so midnight on February 1 is later than
    // 23:00 on January 31.
    EXPECT_GT(at(2026, 2, 1), at(2026, 1, 31, 23));
    // An impossible date can exist as a value and is_valid() reports it; make() refuses to build
    // one and returns nullopt.
    EXPECT_FALSE(at(2026, 2, 30).is_valid());
    EXPECT_EQ(DateTime::make(2026, 2, 30), std::nullopt);
    EXPECT_EQ(DateTime::make(2026, 2, 28, 23, 59, 59), at(2026, 2, 28, 23, 59, 59));
}

// An overridden clock moves only through advance(). From 23:59:58, adding 1.5 s gives 59.5, shown
// as 59; the negative step changes nothing; 1.0 s more gives 60.5, which carries into midnight of
// the next day.
TEST(DateServiceTest, OverrideRunsOnWithReportedRealTime) {
    DateService dates;
    dates.set_override(at(2026, 12, 23, 23, 59, 58));
    EXPECT_EQ(dates.now(), at(2026, 12, 23, 23, 59, 58));
    dates.advance(1.5);
    EXPECT_EQ(dates.now(), at(2026, 12, 23, 23, 59, 59)); // whole seconds only
    dates.advance(-10.0);                                 // ignored
    dates.advance(1.0);
    EXPECT_EQ(dates.now(), at(2026, 12, 24));
    EXPECT_EQ(dates.today(), at(2026, 12, 24));

    // The 2.5 seconds gathered so far must not be added to the new date, so now() is exactly
    // 16:00:00.
    dates.set_override(at(2027, 1, 5, 16)); // a new override restarts the count
    EXPECT_EQ(dates.now(), at(2027, 1, 5, 16));
    EXPECT_EQ(dates.today(), at(2027, 1, 5));
}

// The real clock differs on every run, so only properties that hold at any moment are checked.
// now() and today() are not compared with each other, because midnight could pass between the two
// calls.
TEST(DateServiceTest, LocalClockGivesAValidDate) {
    DateService dates;
    EXPECT_FALSE(dates.has_override());
    EXPECT_TRUE(dates.now().is_valid());
    const DateTime today = dates.today();
    // None of the three fields of a valid time is negative, so a sum of 0 means that each of them
    // is 0.
    EXPECT_EQ(today.hour + today.minute + today.second, 0);
}

} // namespace
} // namespace tf
