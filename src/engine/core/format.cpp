/*
 * Number formatting, strict number parsing and small string helpers, all free of shared state.
 * Formatting and parsing rest on std::to_chars and std::from_chars, so the C locale does not
 * change the decimal point. The number parsers first narrow their text with prepare_number, then
 * insist that the conversion consumes everything that is left. Failure is an empty optional, not
 * an exception or a partial value.
 */
#include "engine/core/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tf {

namespace {
// A fixed list rather than std::isspace, which depends on the locale and is undefined for negative
// char values such as UTF-8 bytes.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim_view(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Trims and drops one leading '+' (a "+-5" must still fail, so a sign after it is refused).
bool prepare_number(std::string_view& text) {
    text = trim_view(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    // Empty text, blanks alone and a lone '+' all fail here, which is what lets parse_real call
    // text.front() without its own check.
    return !text.empty();
}

template <class T> std::optional<T> parse_integer(std::string_view text) {
    if (!prepare_number(text)) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so "12px" yields 12 with no
    // error; comparing end with the end of the text refuses it. Overflow arrives through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T> std::optional<T> parse_real(std::string_view text) {
    if (!prepare_number(text)) return std::nullopt;
    // from_chars refuses a leading '.', which data files do use (".5"); add the zero back.
    std::string buffer;
    // Index where the digits should begin, past a minus sign if there is one: "-.5" has point 1
    // and becomes "-0.5".
    std::size_t point = text.front() == '-' ? 1 : 0;
    if (point < text.size() && text[point] == '.') {
        // A digit must follow the point. Otherwise "." would turn into "0." once the zero is
        // added, and from_chars would accept it.
        if (point + 1 >= text.size() || text[point + 1] < '0' || text[point + 1] > '9') return std::nullopt;
        buffer.assign(text);
        buffer.insert(point, "0");
        // text now points into buffer, so buffer has to be declared outside this block to live
        // until from_chars has finished.
        text = buffer;
    }
    T value{};
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", hence the isfinite test on top of the error checks.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Kept generic because the shortest digits depend on the type: 0.1f widened to double would print
// as 0.10000000149011612.
template <class T> std::string shortest(T v) {
    if (v == 0) v = 0; // turns -0 into 0
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec; // 64 bytes always suffice for the shortest form
    return std::string(buf, end);
}
} // namespace

std::string format_number(double v) {
    return shortest(v);
}
std::string format_number(float v) {
    return shortest(v);
}

std::string format_fixed(double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 17) decimals = 17;
    // Infinity and NaN have no decimals to fix and come out as the words to_chars gives them.
    if (!std::isfinite(v)) return shortest(v);
    char buf[400]; // the largest double has 309 digits before the point
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return shortest(v);
    std::string out(buf, end);
    // "-0.00" reads as a sign error on screen; a value that rounds to zero shows as zero.
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string two_digits(int v) {
    long long wide = v; // -INT_MIN does not fit an int
    bool negative = wide < 0;
    std::string digits = std::to_string(negative ? -wide : wide);
    if (digits.size() < 2) digits.insert(0, "0");
    return negative ? "-" + digits : digits;
}

std::optional<int> parse_int(std::string_view text) {
    return parse_integer<int>(text);
}
std::optional<long long> parse_int64(std::string_view text) {
    return parse_integer<long long>(text);
}
std::optional<float> parse_float(std::string_view text) {
    return parse_real<float>(text);
}
std::optional<double> parse_double(std::string_view text) {
    return parse_real<double>(text);
}

std::optional<bool> parse_bool(std::string_view text) {
    std::string t = to_lower(trim_view(text));
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Each separator closes one piece and the tail is added on the way out, so n separators give n
    // + 1 pieces: "a," gives "a" and "".
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string trim(std::string_view text) {
    return std::string(trim_view(text));
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string to_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string to_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}
bool ends_with(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}
bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position without moving start forward, so the loop below
    // would never end.
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        // The search resumes after the match in the source, so inserted text is not scanned again:
        // "a" to "aa" ends, turning "aa" into "aaaa". Matches do not overlap: "aaa" with "aa" to
        // "b" gives "ba".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

} // namespace tf
