#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include "engine/platform/date_time.hpp"

namespace tf::app {

std::optional<int> parse_options(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Tuskfallow: hunt dinosaurs through a rifle scope."};
    cli.add_flag("--headless", out.headless, "Run without window or sound device, at a fixed step");
    cli.add_option("--dt", out.dt, "Frame time of headless runs and scripts in seconds (default 1/60)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--data-dir", out.data_dir,
                   "Folder for save data and downloads (default the XDG data folder)");
    cli.add_option("--script", out.script,
                   "Run an automation script (a file, or - for stdin) and exit with its result");
    cli.add_option("--seed", out.seed, "Seed for the game's randomness");
    cli.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--now", out.now, "Start the clock at this local date and time (YYYY-MM-DD[ HH:MM:SS])")
        ->check(
            [](const std::string& v) { return DateTime::parse_iso(v) ? std::string() : "not a date: " + v; });
    cli.add_option("--language", out.language, "Device language as an English name, e.g. German");
    cli.add_flag("--offline", out.offline, "Run without network");
    cli.add_option("--platform", out.platform,
                   "Platform the game behaves as: desktop (default) or android (touch input paths)")
        ->check(CLI::IsMember({"desktop", "android"}));
    cli.add_option("--log-level", out.log_level, "Log level: debug, info, warn, error, off (default warn)")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    cli.add_option("--config-url", out.config_url,
                   "Address of the game configuration document (default: the local copy only)");
    cli.add_option("--base-config-url", out.base_config_url,
                   "Address of the base configuration document (default: no promotion step)");
    cli.add_option("--services", out.services,
                   "Ad networks and native dialogs: desktop (default), desktop-fail, desktop-off, scripted")
        ->check(CLI::IsMember({"desktop", "desktop-fail", "desktop-off", "scripted"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

} // namespace tf::app
