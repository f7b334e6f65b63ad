#include "app/game_app.hpp"

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/script_runner.hpp"
#include "app/world_commands.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/backends/sqlite/sqlite_pref_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/date_time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "scenes/game_scenes.hpp"

namespace tf::app {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {
    configure_logging(options_.log_level);
    engine_ = std::make_unique<Engine>();

    ApplicationSettings settings;
    settings.data_dir = options_.data_dir;
    settings.offline = options_.offline;
    if (!options_.language.empty()) settings.language = options_.language;
    engine_->set_app(std::make_unique<Application>(settings));
    if (!options_.now.empty()) engine_->dates().set_override(*DateTime::parse_iso(options_.now));
    engine_->set_prefs(SqlitePrefStore::open(engine_->app().persistent_data_path()));

    uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    global_random().seed(seed);
    log_info("seed {}", seed);

    // Sound: the device when there is one (a windowed run), the silent clocks otherwise.
    engine_->add_system(std::make_unique<AudioEngine>(open_audio_device(options_.headless)));

    scenes::register_game_scenes(engine_->scenes());
    engine_->scenes().load_scene(0);
}

GameApp::~GameApp() = default;

void GameApp::frame() {
    engine_->step(options_.dt);
}

int GameApp::run() {
    if (!options_.headless) log_warn("no window front-end in this build yet: running headless");
    // The first frame switches to the start-up scene.
    frame();
    if (!options_.script.empty()) {
        std::string text;
        if (options_.script == "-") {
            std::ostringstream ss;
            ss << std::cin.rdbuf();
            text = ss.str();
        } else {
            std::ifstream f(options_.script, std::ios::binary);
            if (!f) {
                std::cout << "script: failed at line 0: cannot read " << options_.script << "\n";
                return 2;
            }
            std::ostringstream ss;
            ss << f.rdbuf();
            text = ss.str();
        }
        ScriptRunner runner(
            *engine_, options_.dt, [this] { frame(); }, std::cout);
        return runner.run(text);
    }
    long long frames = 1;
    while (!engine_->app().quit_requested()) {
        if (options_.frames && frames >= *options_.frames) break;
        frame();
        ++frames;
    }
    return 0;
}

} // namespace tf::app
