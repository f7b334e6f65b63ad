/*
 * Pins the conversions between numbers and text, and the string helpers. Formatting is checked for
 * the exact text, including the sign of values that round to zero. Parsing reads the whole text or
 * gives nullopt, so a valid prefix such as the 12 in "12a" is not enough. Table rows are streamed
 * into the failure message, because they share one assertion and its location would not tell which
 * row failed.
 */
#include "engine/core/format.hpp"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(FormatNumber, ShortestRoundTripText) {
    EXPECT_EQ(format_number(2.5), "2.5");
    EXPECT_EQ(format_number(3.0), "3");
    EXPECT_EQ(format_number(-0.1), "-0.1");
    EXPECT_EQ(format_number(100.0), "100");
    EXPECT_EQ(format_number(1e20), "1e+20");
    // The sign of negative zero is dropped, so equal values give equal text.
    EXPECT_EQ(format_number(-0.0), "0");
    EXPECT_EQ(format_number(0.1f), "0.1"); // float precision, not 0.10000000149011612
    EXPECT_EQ(format_number(3.0f), "3");
    // Eight digits are needed here to read back the same float.
    EXPECT_EQ(format_number(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(format_number(-0.0f), "0");
}

TEST(FormatNumber, FixedDecimalsAndTwoDigits) {
    EXPECT_EQ(format_fixed(3.14159, 2), "3.14");
    EXPECT_EQ(format_fixed(2.0, 3), "2.000");
    EXPECT_EQ(format_fixed(1234.5678, 0), "1235");
    // The value rounds to zero at two decimals, and the minus sign goes with it.
    EXPECT_EQ(format_fixed(-0.001, 2), "0.00");
    EXPECT_EQ(format_fixed(-1.256, 1), "-1.3");
    EXPECT_EQ(format_fixed(1.005, 2), "1.00"); // 1.005 is stored as 1.00499999...

    // The width counts digits and not the sign, so -5 still gets its padding zero, and longer
    // numbers are not cut.
    const std::pair<int, const char*> cases[] = {{5, "05"}, {0, "00"}, {12, "12"}, {123, "123"}, {-5, "-05"}};
    for (auto [v, text] : cases)
        EXPECT_EQ(two_digits(v), text) << v;
}

TEST(Parse, IntegersAreStrict) {
    EXPECT_EQ(parse_int("42"), 42);
    EXPECT_EQ(parse_int("-7"), -7);
    EXPECT_EQ(parse_int("+5"), 5);
    // White space around the number is skipped, but a blank between digits, as in "1 2", is an
    // error.
    EXPECT_EQ(parse_int(" 12\n"), 12);
    EXPECT_EQ(parse_int("2147483647"), 2147483647);
    // This is beyond the 32-bit range, which ends at 2147483647.
    EXPECT_EQ(parse_int64("9000000000"), 9000000000LL);
    // 99999999999 is well formed but too big for int; it is refused rather than clamped.
    for (const char* bad : {"", " ", "12a", "1.5", "99999999999", "+-5", "--5", "-", "0x10", "1 2"})
        EXPECT_EQ(parse_int(bad), std::nullopt) << '"' << bad << '"';
}

TEST(Parse, FloatsAreStrictAndFinite) {
    EXPECT_EQ(parse_float("1.5"), 1.5f);
    EXPECT_EQ(parse_float("-2"), -2.0f);
    EXPECT_EQ(parse_float("3e2"), 300.0f);
    EXPECT_EQ(parse_float(".5"), 0.5f);
    EXPECT_EQ(parse_float("-.5"), -0.5f);
    EXPECT_EQ(parse_float("+0.25"), 0.25f);
    EXPECT_EQ(parse_double("0.1"), 0.1);
    // 1e50 is a valid number, but the largest float is about 3.4e38, so it would turn into
    // infinity.
    for (const char* bad : {"", ".", "-.", "nan", "inf", "-inf", "1e50", "1.5f", "0x10", "1,5", "e5"})
        EXPECT_EQ(parse_float(bad), std::nullopt) << '"' << bad << '"';
}

TEST(Parse, BoolsAcceptWordsAndDigits) {
    const std::pair<const char*, bool> good[] = {{"true", true}, {"TRUE", true},   {"True", true},
                                                 {"1", true},    {"false", false}, {"FaLsE", false},
                                                 {"0", false}};
    for (auto [text, value] : good)
        EXPECT_EQ(parse_bool(text), value) << text;
    for (const char* bad : {"", "yes", "2", "truee", "t"})
        EXPECT_EQ(parse_bool(bad), std::nullopt) << bad;
}

TEST(Strings, SplitTrimJoinCase) {
    EXPECT_EQ(split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    // The field count is the number of separators plus one, so empty text still gives one empty
    // field.
    EXPECT_EQ(split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(split("a,", ','), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(trim("  a b \n\t"), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(join({"x", "y", "z"}, ", "), "x, y, z");
    EXPECT_EQ(join({}, ","), "");
    EXPECT_EQ(to_lower("AbC-\xC3\x84"), "abc-\xC3\x84"); // UTF-8 bytes untouched
    EXPECT_EQ(to_upper("abc1"), "ABC1");
    EXPECT_TRUE(starts_with("Btn_PlayClick", "Btn_"));
    EXPECT_FALSE(starts_with("Bt", "Btn_"));
    EXPECT_TRUE(ends_with("level.xml", ".xml"));
    EXPECT_TRUE(contains("abcdef", "cde"));
    // The scan goes left to right and resumes after each match: the first two letters become b and
    // the third is left over.
    EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replace_all("a.b.c", ".", "::"), "a::b::c");
    // An empty pattern leaves the text as it was.
    EXPECT_EQ(replace_all("abc", "", "x"), "abc");
}

} // namespace
} // namespace tf
