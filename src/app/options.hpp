#pragma once
// The command line of the game.
//
//   AppOptions        every option, with its default
//   parse_options     CLI11; prints --help / errors itself and gives the exit code to stop with

#include <cstdint>
#include <optional>
#include <string>

namespace tf::app {

struct AppOptions {
    bool headless = false;            ///< null backends, fixed step
    double dt = 1.0 / 60.0;           ///< frame time of headless runs and scripts, seconds
    std::string data_dir;             ///< save data and downloads; empty: the XDG data folder
    std::string script;               ///< automation script file, "-" for stdin
    std::optional<uint64_t> seed;     ///< seeds the game's randomness
    std::optional<long long> frames;  ///< stop after this many frames
    std::string now;                  ///< the local date and time the run starts at ("2026-12-23 10:00:00")
    std::string language;             ///< the device language, an English name ("German")
    bool offline = false;             ///< no network: requests fail at once, reachability is off
    std::string platform = "desktop"; ///< "android" makes the game take its touch input paths
    std::string log_level = "warn";
    std::string config_url;      ///< the game configuration document; empty: the local copy only
    std::string base_config_url; ///< the base (promotion) document; empty: no base-document step
    std::string services =
        "desktop"; ///< ad networks and native bridge: desktop, desktop-fail, desktop-off, scripted
};

/// Parses argv into `out`. Returns an exit code when the program should stop now (after --help:
/// 0, after a bad option: 2), nullopt to go on.
std::optional<int> parse_options(int argc, char** argv, AppOptions& out);

} // namespace tf::app
