/*
 * Parses the options and runs the game, unless parsing already gave an exit code.
 */
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "engine/core/log.hpp"

int main(int argc, char** argv) {
    tf::app::AppOptions options;
    if (auto code = tf::app::parse_options(argc, argv, options)) return *code;
    // Set before GameApp exists so that the language warning below follows the chosen level.
    tf::configure_logging(options.log_level);
    if (!options.unknown_language.empty())
        tf::log_warn("the game has no language '{}'; playing in English", options.unknown_language);
    tf::app::GameApp app(options);
    return app.run();
}
