#include "app/game_app.hpp"

#include <iostream>
#include <random>

#include "app/autoplay.hpp"
#include "app/backends.hpp"
#include "app/frame_pacer.hpp"
#include "app/render_commands.hpp"
#include "app/script_runner.hpp"
#include "app/sdl_commands.hpp"
#include "app/window_front_end.hpp"
#include "app/world_commands.hpp"
#include "engine/backends/sqlite/sqlite_pref_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/date_time.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "scenes/game_scenes.hpp"
#include "services/ad_ids.hpp"
#include "services/services_platform.hpp"

namespace tf::app {

GameApp::GameApp(AppOptions options) : options_(std::move(options)), asked_headless_(options_.headless) {
    configure_logging(options_.log_level);
    if (!options_.headless) {
        std::string why;
        front_end_ = WindowFrontEnd::open(why);
        if (!front_end_) {
            log_warn("{}: running headless at a fixed step", why);
            options_.headless = true;
        }
    }
    // Sound: the device of a windowed run, the silent one otherwise (pictures decode in both).
    engine_ = std::make_unique<Engine>(options_.headless ? headless_backends(options_.offline)
                                                         : windowed_backends(options_.offline));

    ApplicationSettings settings;
    settings.data_dir = options_.data_dir;
    settings.offline = options_.offline;
    settings.platform = options_.platform == "android" ? Platform::Android : Platform::Desktop;
    if (!options_.language.empty()) settings.language = options_.language;
    engine_->set_app(std::make_unique<Application>(settings));
    if (!options_.now.empty()) engine_->dates().set_override(*DateTime::parse_iso(options_.now));
    engine_->set_prefs(SqlitePrefStore::open(engine_->app().persistent_data_path()));

    uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    engine_->random().seed(seed);
    log_info("seed {}", seed);

    if (front_end_) {
        std::string why;
        if (!front_end_->attach(*engine_, why)) {
            log_warn("{}: running without a picture", why);
            front_end_.reset(); // nothing of GL was installed, so the window may go first
        }
    }

    AdIDs::settings().configUrl = options_.config_url;
    AdIDs::settings().baseConfigUrl = options_.base_config_url;
    std::string services = options_.services;
    if (services.empty())
        services = front_end_ && options_.script.empty() && !options_.autoplay ? "desktop" : "scripted";
    services::install_platform(*engine_, *services::parse_platform_kind(services));
    scenes::register_game_scenes(engine_->scenes());
    engine_->scenes().load_scene(0);
}

GameApp::~GameApp() {
    engine_->prefs().drain(); // a clean exit waits for the save data to reach the disk
    engine_.reset();          // before the window: the renderer's GL objects need its context
}

void GameApp::frame(double dt) {
    if (front_end_) {
        front_end_->pump();
        // A closed window ends a free run; a script carries on to its result without a picture.
        if (front_end_->quit_requested()) front_end_->close();
    }
    engine_->step(dt);
    if (front_end_) front_end_->present();
}

int GameApp::run() {
    // The first frame switches to the start-up scene.
    frame();
    if (!options_.script.empty()) {
        std::string text;
        if (auto why = load_script(options_.script, text)) {
            std::cout << *why << "\n";
            return 2;
        }
        ScriptRunner runner(
            *engine_, options_.dt, [this] { frame(); }, std::cout);
        add_world_commands(runner);
        add_render_commands(runner);
        add_sdl_commands(runner, front_end_.get());
        return runner.run(text);
    }
    if (options_.autoplay) {
        Autoplay bot(
            options_.dt, [this] { frame(); }, std::cout);
        const int result = bot.run(options_.levels.empty() ? campaign_levels() : options_.levels);
        // For long runs (scripts/soak) that add up game time; stdout keeps the bot's own lines.
        std::cerr << "autoplay: " << bot.seconds_played() << " s of game time\n";
        return result;
    }
    long long frames = 1;
    if (front_end_) front_end_->frame_time(); // the clock starts after the first frame
    // A windowed start that ended up headless runs in real time, not as fast as a core allows.
    FramePacer real_time(!front_end_ && !asked_headless_ && !options_.frames ? 1.0 / options_.dt : 0);
    if (real_time.rate() > 0)
        std::cerr << "tuskfallow: no window; running headless in real time until stopped (Ctrl+C)\n";
    while (!engine_->app().quit_requested()) {
        if (options_.frames && frames >= *options_.frames) break;
        if (front_end_ && front_end_->quit_requested()) break;
        if (front_end_) {
            frame(front_end_->frame_time());
            front_end_->pace(options_.fps);
        } else {
            frame();
            real_time.wait();
        }
        ++frames;
    }
    return 0;
}

} // namespace tf::app
