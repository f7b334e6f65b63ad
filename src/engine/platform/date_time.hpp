#pragma once
// Local civil date and time, the date text the game stores, and the date service.
//
//   DateTime               year/month/day hour:minute:second, no time zone; compare, add, date part
//   days_from_civil        day number of a calendar date (1970-01-01 is day 0) and back
//   days_between(a, b)     whole calendar days from a's date to b's date
//   to_general_string      "M/d/yyyy h:mm:ss tt" (invariant culture), e.g. "12/23/2026 4:09:43 AM"
//   parse_general          reads that form back (also date only, and 24-hour time)
//   DateService            now()/today() from the local clock, or from an override (--now) that
//                          runs on with the game's real time

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

/// A local civil date-time. Valid values have year 1..9999 and an existing calendar date.
struct DateTime {
    int year = 1;
    int month = 1; ///< 1..12
    int day = 1;   ///< 1..days in the month
    int hour = 0;  ///< 0..23
    int minute = 0;
    int second = 0;

    /// The value if the fields form a real date and time of day, else nullopt (Feb 30, 24:00, ...).
    static std::optional<DateTime> make(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0);
    /// "2026-12-23T10:00:00", "2026-12-23 10:00:00", "2026-12-23 10:00" or "2026-12-23".
    static std::optional<DateTime> parse_iso(std::string_view text);

    bool is_valid() const;
    /// The same day at 00:00:00.
    DateTime date() const;
    DateTime add_days(std::int64_t days) const;
    /// Negative values go back; carries through minutes, hours, days, months and years.
    DateTime add_seconds(std::int64_t seconds) const;
    /// "2026-12-23T10:00:00", for logs and dumps.
    std::string to_iso() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

bool is_leap_year(int year);
int days_in_month(int year, int month);
/// Days since 1970-01-01 of a proleptic Gregorian date (negative before it).
std::int64_t days_from_civil(int year, int month, int day);
/// The date (time 00:00:00) of a day number from days_from_civil.
DateTime civil_from_days(std::int64_t days);

/// Whole days from a's calendar date to b's, ignoring the time of day (b later gives a positive count).
int days_between(const DateTime& a, const DateTime& b);

/// "M/d/yyyy h:mm:ss tt": "12/23/2026 4:09:43 AM", midnight is "12:00:00 AM", noon "12:00:00 PM".
std::string to_general_string(const DateTime& value);
/// Reads "M/d/yyyy h:mm:ss tt", "M/d/yyyy h:mm tt", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm" or
/// "M/d/yyyy" (surrounding spaces allowed, AM/PM in any case); nullopt for anything else or a date
/// that does not exist.
std::optional<DateTime> parse_general(std::string_view text);

/// The current local date and time. Without an override it reads the machine's local clock; with
/// one it is the override plus the real seconds the engine has reported since it was set.
class DateService {
public:
    DateTime now() const;
    /// now() at 00:00:00.
    DateTime today() const;

    /// From now on now() starts at `start` and runs on with advance().
    void set_override(const DateTime& start);
    void clear_override();
    bool has_override() const { return override_.has_value(); }
    /// Real (unscaled) seconds of a frame; moves an override on, ignored without one or when negative.
    void advance(double seconds);

private:
    std::optional<DateTime> override_;
    double elapsed_ = 0.0;
};

} // namespace tf
