/*
 * Turns argv into an AppOptions record, or into an exit code when the program should stop. CLI11
 * splits the arguments and stores plain text options straight into the record, while numbers, the
 * language and the level list land in local strings first. After the parse, helpers convert and
 * check these values, and a refused one is thrown as BadValue. The catch blocks at the end of
 * parse_options turn that, and CLI11's parse errors, into one error line and code 2. A refused
 * command line can leave the record partly filled, so it is usable only after nullopt.
 */
#include "app/options.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

#include <CLI/CLI.hpp>

#include "engine/platform/date_time.hpp"

#ifndef TF_VERSION
#define TF_VERSION "0.0.0"
#endif

namespace tf::app {
namespace {

// The order here is the one game_languages() hands out, and the first entry is the fallback for an
// unknown --language, so reordering changes both.
constexpr std::array<std::string_view, 12> languages = {"English", "French",     "German",   "Spanish",
                                                        "Italian", "Portuguese", "Japanese", "Korean",
                                                        "Russian", "Turkish",    "Thailand", "SaudiArabia"};
constexpr std::array<std::string_view, 5> log_levels = {"debug", "info", "warn", "error", "off"};

/// A value the command line refused; its text is the whole error line after the program name.
struct BadValue {
    std::string message;
};

std::string shown(std::string_view text) {
    // Values are echoed in the error line; control characters would break the one-line rule.
    std::string out = "'";
    // std::iscntrl is undefined for negative values other than EOF and char may be signed, so each
    // byte goes through unsigned char first.
    for (char c : text)
        out += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return out + "'";
}

std::string listed(std::span<const std::string_view> items) {
    std::string out;
    for (std::string_view item : items) {
        if (!out.empty()) out += ", ";
        out += item;
    }
    return out;
}

// from_chars ignores the locale and takes neither leading blanks nor a plus sign, so "+5" is
// refused. The whole text must be used up: "0.5s" stops at the s and is not a number. Both bounds
// are allowed values.
double to_seconds(std::string_view option, const std::string& text, double low, double high) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end || ec == std::errc::invalid_argument)
        throw BadValue{std::string(option) + ": " + shown(text) + " is not a number"};
    // from_chars reads "inf" and "nan" as doubles and reports 1e999 as out of range; all three end
    // here. NaN must be caught before the range test, because its comparisons are false and it
    // would pass.
    if (!std::isfinite(value) || ec == std::errc::result_out_of_range)
        throw BadValue{std::string(option) + ": " + shown(text) + " is not a finite number"};
    if (value < low || value > high) {
        std::ostringstream range;
        range << option << ": " << text << " is out of range (" << low << " to " << high << ")";
        throw BadValue{range.str()};
    }
    return value;
}

/// A whole number from `low` to `high`.
template <class T> T to_whole(std::string_view option, const std::string& text, T low, T high) {
    // For an unsigned type from_chars does not accept a minus sign and would call "-5" no number,
    // so this test comes first to give the real reason.
    if (!text.empty() && text.front() == '-' && low >= 0)
        throw BadValue{std::string(option) + ": " + shown(text) + " is negative (" + std::to_string(low) +
                       " to " + std::to_string(high) + ")"};
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing characters are refused here only when the digits themselves fitted; an overflow is
    // left for the range test below. For --fps, "60x" is not a whole number, while "5000" is out
    // of range.
    if (text.empty() || ec == std::errc::invalid_argument || (ptr != end && ec == std::errc{}))
        throw BadValue{std::string(option) + ": " + shown(text) + " is not a whole number"};
    if (ec == std::errc::result_out_of_range || value < low || value > high)
        throw BadValue{std::string(option) + ": " + text + " is out of range (" + std::to_string(low) +
                       " to " + std::to_string(high) + ")"};
    return value;
}

// The four-iterator std::equal also compares lengths, so "fren" does not match "French".
bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Joins a message of several lines into one; the trailing blanks go so that " (see --help)"
// follows the text directly.
std::string one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

/// "forest:3,desert:8": theme names and level numbers, in the order given.
std::vector<LevelRef> to_levels(const std::string& text) {
    std::vector<LevelRef> out;
    size_t at = 0;
    // The test is <= so that an empty last item is still seen: "forest:3," ends in one, and it is
    // refused. For "forest:3,desert:8" the item ends are 8 and 17, the text's length, so at takes
    // 0, 9 and 18 and the loop stops.
    while (at <= text.size()) {
        size_t comma = std::min(text.find(',', at), text.size());
        std::string item = text.substr(at, comma - at);
        size_t colon = item.find(':');
        // Without a colon the position is npos and substr gives the whole item, so a bare "forest"
        // passes the theme test and is refused by the colon test after it.
        std::string theme = item.substr(0, colon);
        LevelRef ref;
        if (same_letters(theme, "forest"))
            ref.theme = 1;
        else if (same_letters(theme, "desert"))
            ref.theme = 2;
        else
            throw BadValue{"--levels: " + shown(item) + " is not THEME:LEVEL (forest or desert, 1 to 15)"};
        if (colon == std::string::npos)
            throw BadValue{"--levels: " + shown(item) + " is not THEME:LEVEL (forest or desert, 1 to 15)"};
        ref.level = to_whole<int>("--levels", item.substr(colon + 1), 1, 15);
        out.push_back(ref);
        at = comma + 1;
    }
    return out;
}

} // namespace

std::span<const std::string_view> game_languages() {
    return languages;
}

std::string_view game_version() {
    return TF_VERSION;
}

std::optional<int> parse_options(int argc, char** argv, AppOptions& out, std::ostream& info,
                                 std::ostream& err) {
    // Numbers are read as text and converted here, so that every refusal says what was wrong
    // with the value in plain words.
    std::string dt, seed, frames, fps, language, levels;
    // The options keep references to their targets and fill them during cli.parse, so the local
    // strings and out must outlive that call.
    CLI::App cli{"Tuskfallow: hunt dinosaurs through a rifle scope.", "tuskfallow"};
    cli.set_version_flag("--version", "tuskfallow " + std::string(game_version()),
                         "Print the version and exit");
    cli.add_flag("--headless", out.headless, "Run without window or sound device, at a fixed step");
    cli.add_option("--dt", dt,
                   "Frame time of headless runs and scripts in seconds, 0.0001 to 1 (default 1/60)")
        ->option_text("SECONDS");
    cli.add_option("--data-dir", out.data_dir,
                   "Folder for save data and downloads (default the XDG data folder)")
        ->option_text("DIR");
    cli.add_option("--script", out.script,
                   "Run an automation script (a file, or - for stdin) and exit with its result")
        ->option_text("FILE|-");
    cli.add_option("--seed", seed, "Seed for the game's randomness, 0 to 18446744073709551615")
        ->option_text("N");
    cli.add_option("--frames", frames, "Stop after this many frames (at least 1)")->option_text("N");
    cli.add_option("--fps", fps,
                   "Frame cap of the window, 1 to 1000 (default: vsync, else the display's rate)")
        ->option_text("N");
    cli.add_option("--now", out.now, "Start the clock at this local date and time (YYYY-MM-DD[ HH:MM:SS])")
        ->option_text("DATETIME");
    cli.add_option("--language", language, "Device language: " + listed(languages))->option_text("NAME");
    cli.add_flag("--offline", out.offline, "Run without network");
    cli.add_option("--platform", out.platform,
                   "Platform the game behaves as: desktop (default) or android (touch input paths)")
        ->option_text("NAME");
    cli.add_option("--log-level", out.log_level,
                   "Log level on stderr: " + listed(log_levels) + " (default warn)")
        ->option_text("LEVEL");
    cli.add_option("--config-url", out.config_url,
                   "Address of the game configuration document (default: the local copy only)")
        ->option_text("URL");
    cli.add_option("--base-config-url", out.base_config_url,
                   "Address of the base configuration document (default: no promotion step)")
        ->option_text("URL");
    cli.add_option(
           "--services", out.services,
           "Ad networks and native dialogs: desktop, desktop-fail, desktop-off, scripted (default: desktop "
           "in a window, scripted for scripts and headless runs)")
        ->option_text("KIND");
    cli.add_flag("--autoplay", out.autoplay,
                 "A bot plays the levels from start-up through the menus and prints each result");
    cli.add_option("--levels", levels,
                   "The bot's levels, e.g. forest:3,desert:8 (default all thirty in order)")
        ->option_text("LIST");
    try {
        cli.parse(argc, argv);
        // An empty string leaves the default in out untouched; the same holds for the other
        // numbers below.
        if (!dt.empty()) out.dt = to_seconds("--dt", dt, 0.0001, 1.0);
        if (!seed.empty())
            out.seed = to_whole<uint64_t>("--seed", seed, 0, std::numeric_limits<uint64_t>::max());
        if (!frames.empty())
            out.frames = to_whole<long long>("--frames", frames, 1, std::numeric_limits<long long>::max());
        if (!fps.empty()) out.fps = to_whole<int>("--fps", fps, 1, 1000);
        // The count test also sends an empty --levels text to to_levels(), which refuses it;
        // otherwise it would pass for the default of all thirty levels.
        if (!levels.empty() || cli.count("--levels")) {
            if (!out.autoplay) throw BadValue{"--levels: needs --autoplay"};
            out.levels = to_levels(levels);
        }
        if (out.autoplay && !out.script.empty()) throw BadValue{"--autoplay: cannot run with --script"};
        if (!out.now.empty() && !DateTime::parse_iso(out.now))
            throw BadValue{"--now: " + shown(out.now) + " is not a date (YYYY-MM-DD[ HH:MM:SS])"};
        if (out.platform != "desktop" && out.platform != "android")
            throw BadValue{"--platform: " + shown(out.platform) + " is not one of desktop, android"};
        if (!out.services.empty() && out.services != "desktop" && out.services != "desktop-fail" &&
            out.services != "desktop-off" && out.services != "scripted")
            throw BadValue{"--services: " + shown(out.services) +
                           " is not one of desktop, desktop-fail, desktop-off, scripted"};
        if (std::find(log_levels.begin(), log_levels.end(), out.log_level) == log_levels.end())
            throw BadValue{"--log-level: " + shown(out.log_level) + " is not one of " + listed(log_levels)};
        // A language the game lacks is no error. "french" becomes the listed spelling "French",
        // while "Dutch" is kept in unknown_language and the game runs in English.
        if (!language.empty()) {
            auto known = std::find_if(languages.begin(), languages.end(),
                                      [&](std::string_view name) { return same_letters(name, language); });
            if (known != languages.end()) {
                out.language = std::string(*known);
            } else {
                out.unknown_language = language;
                out.language = std::string(languages.front());
            }
        }
    } catch (const CLI::Success& e) {
        // CLI11 throws a Success for --help and --version, and that type derives from ParseError,
        // so this handler must stand first or both would end as errors with code 2.
        return cli.exit(e, info, err);
    } catch (const CLI::ParseError& e) {
        err << "tuskfallow: " << one_line(e.what()) << " (see --help)\n";
        return 2;
    } catch (const BadValue& e) {
        err << "tuskfallow: " << e.message << "\n";
        return 2;
    }
    return std::nullopt;
}

std::optional<int> parse_options(int argc, char** argv, AppOptions& out) {
    return parse_options(argc, argv, out, std::cout, std::cerr);
}

} // namespace tf::app
