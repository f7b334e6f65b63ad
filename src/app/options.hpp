#pragma once
// The command line of the game.
//
//   AppOptions        every option, with its default
//   parse_options     checks every value; prints --help / --version / one line per error itself and
//                     gives the exit code to stop with
//   game_languages    the twelve languages the game has, by their English names

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tf::app {

/// One level of the campaign: theme 1 (forest) or 2 (desert), level 1..15.
struct LevelRef {
    int theme = 1;
    int level = 1;
};

struct AppOptions {
    bool headless = false;            ///< null backends, fixed step
    double dt = 1.0 / 60.0;           ///< frame time of headless runs and scripts, seconds
    std::string data_dir;             ///< save data and downloads; empty: the XDG data folder
    std::string script;               ///< automation script file, "-" for stdin
    std::optional<uint64_t> seed;     ///< seeds the game's randomness
    std::optional<long long> frames;  ///< stop after this many frames
    std::optional<int> fps;           ///< frame cap of a window; unset: the display's rate without vsync
    std::string now;                  ///< the local date and time the run starts at ("2026-12-23 10:00:00")
    std::string language;             ///< the device language, one of game_languages(); empty: the system's
    std::string unknown_language;     ///< a --language the game does not have (then language is English)
    bool offline = false;             ///< no network: requests fail at once, reachability is off
    std::string platform = "desktop"; ///< "android" makes the game take its touch input paths
    std::string log_level = "warn";
    std::string config_url;      ///< the game configuration document; empty: the local copy only
    std::string base_config_url; ///< the base (promotion) document; empty: no base-document step
    /// Ad networks and native bridge: desktop, desktop-fail, desktop-off, scripted; empty: desktop
    /// for a windowed free run, scripted (nothing shows unless a script asks) for scripts and
    /// headless runs, where no one would close an ad panel.
    std::string services;
    bool autoplay = false;        ///< the bot plays the levels (app/autoplay.hpp)
    std::vector<LevelRef> levels; ///< the bot's levels; empty: all thirty in order
};

/// Parses argv into `out`. Returns an exit code when the program should stop now (after --help or
/// --version: 0, after a bad option or value: 2 with one line on `err`), nullopt to go on.
std::optional<int> parse_options(int argc, char** argv, AppOptions& out, std::ostream& info,
                                 std::ostream& err);
/// The same on stdout and stderr.
std::optional<int> parse_options(int argc, char** argv, AppOptions& out);

/// "English", "French", … in the game's language order.
std::span<const std::string_view> game_languages();

/// The version this build reports ("0.1.0").
std::string_view game_version();

} // namespace tf::app
