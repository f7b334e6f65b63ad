/*
 * Converts between calendar fields, day numbers and text. Date arithmetic turns a date into a day
 * count, shifts it there and turns it back, so month lengths and leap years need no loops. Both
 * parsers move a Reader through the text and leave the range checks to DateTime::make. DateService
 * uses the same arithmetic to add elapsed seconds to its override, and reads the machine's clock
 * only while no override is set.
 */
#include "engine/platform/date_time.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace tf {
namespace {

constexpr std::int64_t seconds_per_day = 86400;

// Floor division for possibly negative numerators.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Integer division truncates toward zero, so an inexact quotient of operands with different
    // signs is one too high: -1 / 86400 gives 0 and is corrected to -1, the day before.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A cursor over date text; every reader leaves the position unchanged on failure.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool at_end() const { return pos >= text.size(); }
    // The NUL given at the end matches no digit, space or separator the parsers ask for, so their
    // loops stop there without a bounds check of their own.
    char peek() const { return at_end() ? '\0' : text[pos]; }
    bool eat(char c) {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
    std::size_t skip_spaces() {
        std::size_t n = 0;
        while (peek() == ' ')
            ++pos, ++n;
        return n;
    }
    /// Between min and max decimal digits; fails if more digits follow.
    std::optional<int> number(int min_digits, int max_digits) {
        std::size_t start = pos;
        int value = 0;
        int digits = 0;
        while (digits < max_digits && peek() >= '0' && peek() <= '9') {
            value = value * 10 + (peek() - '0');
            ++pos;
            ++digits;
        }
        // Rejecting a further digit keeps a long number from being split: "123/" read with a
        // maximum of 2 fails instead of giving 12 and leaving "3/" behind.
        if (digits < min_digits || (peek() >= '0' && peek() <= '9')) {
            pos = start;
            return std::nullopt;
        }
        return value;
    }
    /// A word compared without letter case.
    bool eat_word(std::string_view word) {
        // Only the text's letters are folded, so `word` has to be given in upper case.
        if (text.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[pos + i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != word[i]) return false;
        }
        pos += word.size();
        return true;
    }
};

} // namespace

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Tested before the table is indexed; with a length of 0, no day can belong to such a month.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && is_leap_year(year)) return 29;
    return lengths[month - 1];
}

// Proleptic Gregorian day numbers in 400-year eras (146097 days each), with March as the first month
// so the leap day falls at the end of the year.
std::int64_t days_from_civil(int year, int month, int day) {
    // January and February belong to the year that began the March before: 2024-02-29 is counted
    // in year 2023 with mp 11.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = month > 2 ? month - 3 : month + 9;
    // Month lengths from March on repeat as 31, 30, 31, 30, 31, which is 153 days in five months,
    // and the rounding of the division spreads them correctly. April (mp 1) starts at 155 / 5 = 31
    // and May (mp 2) at 308 / 5 = 61.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    // yoe is 0..399, so the leap day of the 400-year rule needs no term: it is the era's last day,
    // doe 146096.
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For that date era is 4 and doe
    // 135080, and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

DateTime civil_from_days(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Removes the leap days passed so far, so that dividing by 365 gives the year of the era. The
    // last term matters only for doe 146096, which would otherwise land in year 400 instead of
    // 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of days_from_civil: doy 30 gives 152 / 153 = 0, still March, and
    // doy 31 gives 157 / 153 = 1, April.
    const std::int64_t mp = (5 * doy + 2) / 153;
    DateTime out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
    return out;
}

std::optional<DateTime> DateTime::make(int year, int month, int day, int hour, int minute, int second) {
    DateTime value{year, month, day, hour, minute, second};
    if (!value.is_valid()) return std::nullopt;
    return value;
}

bool DateTime::is_valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days_in_month(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

DateTime DateTime::date() const {
    return DateTime{year, month, day, 0, 0, 0};
}

DateTime DateTime::add_days(std::int64_t days) const {
    DateTime out = civil_from_days(days_from_civil(year, month, day) + days);
    out.hour = hour;
    out.minute = minute;
    out.second = second;
    return out;
}

DateTime DateTime::add_seconds(std::int64_t seconds) const {
    // The sum may be negative or span many days; floor_div keeps in_day within 0..86399. From
    // 00:00:10, adding -20 totals -10, which is day shift -1 and in_day 86390, or 23:59:50.
    const std::int64_t total = hour * 3600 + minute * 60 + second + seconds;
    const std::int64_t day_shift = floor_div(total, seconds_per_day);
    const std::int64_t in_day = total - day_shift * seconds_per_day;
    DateTime out = civil_from_days(days_from_civil(year, month, day) + day_shift);
    out.hour = static_cast<int>(in_day / 3600);
    out.minute = static_cast<int>(in_day / 60 % 60);
    out.second = static_cast<int>(in_day % 60);
    return out;
}

std::string DateTime::to_iso() const {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

std::optional<DateTime> DateTime::parse_iso(std::string_view text) {
    Reader r{text};
    auto year = r.number(4, 4);
    if (!year || !r.eat('-')) return std::nullopt;
    auto month = r.number(2, 2);
    if (!month || !r.eat('-')) return std::nullopt;
    auto day = r.number(2, 2);
    if (!day) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    // The time is optional, but once begun it needs hour and minute; seconds stay 0 when left out,
    // and anything after them makes the whole text invalid.
    if (!r.at_end()) {
        if (!r.eat('T') && !r.eat(' ')) return std::nullopt;
        auto h = r.number(2, 2);
        if (!h || !r.eat(':')) return std::nullopt;
        auto m = r.number(2, 2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (r.eat(':')) {
            auto s = r.number(2, 2);
            if (!s) return std::nullopt;
            second = *s;
        }
        if (!r.at_end()) return std::nullopt;
    }
    return make(*year, *month, *day, hour, minute, second);
}

int days_between(const DateTime& a, const DateTime& b) {
    return static_cast<int>(days_from_civil(b.year, b.month, b.day) -
                            days_from_civil(a.year, a.month, a.day));
}

std::string to_general_string(const DateTime& value) {
    // Hours 0 and 12 both leave remainder 0 and are shown as 12, while 13 becomes 1; the AM/PM
    // choice below uses the 24-hour value.
    int hour12 = value.hour % 12;
    if (hour12 == 0) hour12 = 12;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%04d %d:%02d:%02d %s", value.month, value.day, value.year,
                  hour12, value.minute, value.second, value.hour < 12 ? "AM" : "PM");
    return buffer;
}

std::optional<DateTime> parse_general(std::string_view text) {
    Reader r{text};
    r.skip_spaces();
    auto month = r.number(1, 2);
    if (!month || !r.eat('/')) return std::nullopt;
    auto day = r.number(1, 2);
    if (!day || !r.eat('/')) return std::nullopt;
    auto year = r.number(4, 4);
    if (!year) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    // Trailing spaces alone run to the end and leave a plain date. Other text directly after the
    // year fails on the zero gap.
    const std::size_t gap = r.skip_spaces();
    if (!r.at_end()) {
        if (gap == 0) return std::nullopt;
        auto h = r.number(1, 2);
        if (!h || !r.eat(':')) return std::nullopt;
        auto m = r.number(1, 2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (r.eat(':')) {
            auto s = r.number(1, 2);
            if (!s) return std::nullopt;
            second = *s;
        }
        const std::size_t before_designator = r.skip_spaces();
        if (!r.at_end()) {
            if (before_designator == 0) return std::nullopt;
            const bool am = r.eat_word("AM");
            const bool pm = !am && r.eat_word("PM");
            if (!am && !pm) return std::nullopt;
            // 12-hour clock: 12 AM is midnight, 12 PM is noon; 0 AM reads as midnight too.
            if (hour > 12) return std::nullopt;
            if (am && hour == 12) hour = 0;
            // 9 PM becomes 21 and 12 PM stays 12; 0 PM is accepted and reads as noon.
            if (pm && hour < 12) hour += 12;
            r.skip_spaces();
            if (!r.at_end()) return std::nullopt;
        }
    }
    return DateTime::make(*year, *month, *day, hour, minute, second);
}

DateTime DateService::now() const {
    // override_ itself stays at its start, so each call adds the whole elapsed time again and
    // drops only the current fraction of a second.
    if (override_) return override_->add_seconds(static_cast<std::int64_t>(std::floor(elapsed_)));
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // A leap second (tm_sec 60) is folded into the minute's last second.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
}

DateTime DateService::today() const {
    return now().date();
}

void DateService::set_override(const DateTime& start) {
    override_ = start;
    // Without the reset, a new start would be shifted by the time run up under the previous
    // override.
    elapsed_ = 0.0;
}

void DateService::clear_override() {
    override_.reset();
    elapsed_ = 0.0;
}

void DateService::advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away too; once added, it would stay in
    // elapsed_.
    if (!override_ || !(seconds > 0.0)) return;
    // Fractions are kept because a frame can be far shorter than a second: steps of 0.4, 0.4 and
    // 0.4 move now() by one second at the third.
    elapsed_ += seconds;
}

} // namespace tf
