#pragma once
// Text helpers: number formatting and strict parsing, small string utilities.
//
//   numbers     format_number (shortest round-trip: "2.5", "3", "0.1", "1e+20"), format_fixed
//               ("3.14"), two_digits ("05")
//   parsing     parse_int, parse_float, parse_double, parse_bool -> std::optional (whole text only)
//   strings     split, trim, join, to_lower, to_upper, starts_with, ends_with, contains, replace_all

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

/// Shortest text that reads back as the same double ("2.5", "3", "-0.1", "1e+20"); -0 is "0".
std::string format_number(double v);
/// Shortest text that reads back as the same float, so 0.1f is "0.1"; -0 is "0".
std::string format_number(float v);
/// v with exactly `decimals` digits after the point (0..17; rounded to nearest); "-0.00" is "0.00".
std::string format_fixed(double v, int decimals);
/// At least two digits with a leading zero: 5 -> "05", 12 -> "12", 123 -> "123", -5 -> "-05".
std::string two_digits(int v);

// Parsing: surrounding ASCII whitespace is ignored and a leading '+' is allowed; anything else
// that is not part of the number (or a value out of range) gives std::nullopt.

/// Decimal integer within int range.
std::optional<int> parse_int(std::string_view text);
std::optional<long long> parse_int64(std::string_view text);
/// Decimal or exponent notation ("1.5", "-2", "3e4", ".5"); inf and nan are refused.
std::optional<float> parse_float(std::string_view text);
std::optional<double> parse_double(std::string_view text);
/// "true"/"false"/"1"/"0", any case.
std::optional<bool> parse_bool(std::string_view text);

/// Pieces between separators; empty pieces are kept ("a,,b" -> "a", "", "b"; "" -> one "").
std::vector<std::string> split(std::string_view text, char separator);
/// Text without leading and trailing ASCII whitespace.
std::string trim(std::string_view text);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
/// ASCII case change; other bytes (UTF-8 included) are left alone.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
bool starts_with(std::string_view text, std::string_view prefix);
bool ends_with(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);
/// Every occurrence of `from` (non-empty) replaced by `to`, scanning left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

} // namespace tf
