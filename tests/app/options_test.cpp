// The command line: every value checked, every refusal one line and exit code 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"

using namespace tf::app;

namespace {

// Runs parse_options on made-up command lines and checks the options it fills in, the text it
// writes and the code it returns. An empty code means the program carries on with the options, 0
// that version or help was printed, and 2 that the line was refused. The parse helper stands in
// for main: it supplies the program name, catches both output streams as strings and starts from
// fresh options each time, so no test sees another's values.
struct Parsed {
    std::optional<int> code;
    AppOptions options;
    std::string out;
    std::string err;
};

Parsed parse(std::vector<std::string> args) {
    // The program name takes the first place, as it does in main. It must go in before the
    // pointers are taken, because inserting moves the strings they point into.
    args.insert(args.begin(), "tuskfallow");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    Parsed p;
    std::ostringstream out, err;
    p.code = parse_options(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(Options, DefaultsWithoutArguments) {
    Parsed p = parse({});
    EXPECT_FALSE(p.code);
    EXPECT_DOUBLE_EQ(p.options.dt, 1.0 / 60.0);
    // These three are optional, so "not given" stays distinct from a number such as seed 0.
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.fps);
    EXPECT_EQ(p.options.log_level, "warn");
    EXPECT_TRUE(p.options.language.empty());
}

TEST(Options, AcceptedValues) {
    // The seed is the largest unsigned 64-bit number and the frame count the largest signed one,
    // so a narrower type or a detour through double would change them.
    Parsed p = parse({"--dt", "0.02", "--seed", "18446744073709551615", "--frames", "9223372036854775807",
                      "--fps", "144", "--log-level", "debug", "--platform", "android", "--now",
                      "2026-12-23 10:00:00", "--headless"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_DOUBLE_EQ(p.options.dt, 0.02);
    EXPECT_EQ(*p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(*p.options.frames, 9223372036854775807ll);
    EXPECT_EQ(*p.options.fps, 144);
    EXPECT_EQ(p.options.log_level, "debug");
    EXPECT_EQ(p.options.platform, "android");
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.err.empty());
}

TEST(Options, VersionAndHelpExitZero) {
    Parsed v = parse({"--version"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, "tuskfallow " + std::string(game_version()) + "\n");
    Parsed h = parse({"--help"});
    EXPECT_EQ(h.code, 0);
    // Finding these words shows that the help spells out the accepted log levels and languages as
    // well as the option names.
    for (const char* listed : {"--fps", "--version", "debug, info, warn, error, off", "SaudiArabia"})
        EXPECT_NE(h.out.find(listed), std::string::npos) << listed;
}

// Each refused command line: exit 2, one line on stderr naming the option and saying what is wrong.
TEST(Options, RefusalsAreOneLineAndExitTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Some entries give only the start of the message or the option's name, since the check looks
    // for the text anywhere in the line. 1e400 is well formed but too large for a double, so it is
    // refused as not finite; the seed ending in 616 is one above the largest accepted.
    const std::vector<Case> cases = {
        {{"--dt", "abc"}, "--dt: 'abc' is not a number"},
        {{"--dt", "nan"}, "--dt: 'nan' is not a finite number"},
        {{"--dt", "inf"}, "--dt: 'inf' is not a finite number"},
        {{"--dt", "1e400"}, "--dt: '1e400' is not a finite number"},
        {{"--dt", "0.5s"}, "--dt: '0.5s' is not a number"},
        {{"--dt", "2"}, "--dt: 2 is out of range (0.0001 to 1)"},
        {{"--dt", "0"}, "--dt: 0 is out of range (0.0001 to 1)"},
        {{"--frames", "-3"}, "--frames: '-3' is negative (1 to 9223372036854775807)"},
        {{"--frames", "0"}, "--frames: 0 is out of range (1 to 9223372036854775807)"},
        {{"--frames", "99999999999999999999"}, "--frames: 99999999999999999999 is out of range"},
        {{"--frames", "2.5"}, "--frames: '2.5' is not a whole number"},
        {{"--seed", "-1"}, "--seed: '-1' is negative (0 to 18446744073709551615)"},
        {{"--seed", "18446744073709551616"}, "--seed: 18446744073709551616 is out of range"},
        {{"--seed", "x1"}, "--seed: 'x1' is not a whole number"},
        {{"--fps", "0"}, "--fps: 0 is out of range (1 to 1000)"},
        {{"--log-level", "trace"}, "--log-level: 'trace' is not one of debug, info, warn, error, off"},
        {{"--log-level", "critical"}, "--log-level: 'critical' is not one of"},
        {{"--platform", "ios"}, "--platform: 'ios' is not one of desktop, android"},
        {{"--now", "yesterday"}, "--now: 'yesterday' is not a date"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"--dt"}, "--dt"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(p.code, 2) << shown;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix check.
        EXPECT_EQ(p.err.rfind("tuskfallow: ", 0), 0u) << shown << ": " << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << shown << ": " << p.err;
        // This has to stop the test: for an empty string both sides of the next comparison would
        // be the largest size_t, and it would pass.
        ASSERT_FALSE(p.err.empty());
        // The first line break must also be the last character, which allows exactly one line.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << shown << ": more than one line: " << p.err;
        EXPECT_LT(p.err.size(), 160u) << shown << ": " << p.err;
    }
}

TEST(Options, LanguagesOfTheGameAreKeptOthersBecomeEnglish) {
    ASSERT_EQ(game_languages().size(), 12u);
    struct Case {
        const char* given;
        const char* language;
        const char* unknown;
    };
    // Case does not matter, but the whole name must match: Thai is not taken for Thailand. An
    // unknown name is no refusal; English is used and the given word is kept in unknown_language.
    for (const Case& c : {Case{"German", "German", ""}, Case{"german", "German", ""},
                          Case{"SaudiArabia", "SaudiArabia", ""}, Case{"Thailand", "Thailand", ""},
                          Case{"Klingon", "English", "Klingon"}, Case{"Thai", "English", "Thai"}}) {
        Parsed p = parse({"--language", c.given});
        EXPECT_FALSE(p.code) << c.given;
        EXPECT_EQ(p.options.language, c.language) << c.given;
        EXPECT_EQ(p.options.unknown_language, c.unknown) << c.given;
    }
}

} // namespace
