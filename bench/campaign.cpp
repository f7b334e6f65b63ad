// The whole game, headless on one thread: the autoplay bot plays every level of both themes in
// campaign order from start-up through the menus, the gun screen and the hunts, as --autoplay does.
//   BM_Campaign   one whole campaign. Figures:
//     campaign_speed              simulated game seconds per real second over the whole run, aim
//                                 >= 500 x (a 60 Hz frame within 33 us on average)
//     busiest_level_frame         the mean real cost of one frame of the level whose hunt frames cost
//                                 the most (the frames while its gameplay scene is active), aim <= 33
//                                 us, the same budget per frame
// The line "busiest level: ..." names that level; "campaign: ..." says whether every level was won.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "app/autoplay.hpp"
#include "app/game_app.hpp"
#include "bench_report.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "state/my_game_prefs.hpp"

namespace {

using Clock = std::chrono::steady_clock;
tf::bench::Figures g_figures;

/// The real time spent in the frames of one level's gameplay scene.
struct LevelFrames {
    double seconds = 0;
    long frames = 0;
    double mean_us() const { return frames > 0 ? seconds * 1e6 / static_cast<double>(frames) : 0; }
};

/// The level the frame belongs to while a gameplay scene is active ("forest 3"), else empty.
std::string level_of(tf::Engine& engine) {
    const std::string& scene = engine.scenes().active_scene().name();
    if (scene == "1_Forest_Theme")
        return "forest " + std::to_string(engine.prefs().get_int(MyGamePrefs::Selected_Level));
    if (scene == "2_Desert_Theme")
        return "desert " + std::to_string(engine.prefs().get_int(MyGamePrefs::Selected_Level2));
    return {};
}

void BM_Campaign(benchmark::State& state) {
    namespace fs = std::filesystem;
    double simulated = 0, real = 0;
    int won = 0, played = 0;
    std::map<std::string, LevelFrames> levels;
    for (auto _ : state) {
        const fs::path dir = fs::temp_directory_path() / "tuskfallow-bench-campaign";
        fs::remove_all(dir);
        tf::app::AppOptions options;
        options.headless = true;
        options.offline = true;
        options.seed = 1;
        options.log_level = "off";
        options.data_dir = dir.string();
        tf::app::GameApp app(options);
        std::ostringstream out;
        const Clock::time_point start = Clock::now();
        // Each frame is timed alone and booked to the level whose scene was active when it began.
        auto frame = [&app, &levels] {
            std::string level = level_of(app.engine());
            const Clock::time_point t0 = Clock::now();
            app.frame();
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            if (level.empty()) return;
            LevelFrames& l = levels[std::move(level)];
            l.seconds += s;
            ++l.frames;
        };
        frame();
        tf::app::Autoplay bot(options.dt, frame, out);
        won += bot.run(tf::app::campaign_levels()) == 0 ? 1 : 0;
        ++played;
        real += std::chrono::duration<double>(Clock::now() - start).count();
        simulated += bot.seconds_played();
        if (won != played)
            std::printf("campaign: not every level won:\n%s", out.str().c_str());
        else
            std::printf("campaign: %zu levels won, %.0f game seconds\n", tf::app::campaign_levels().size(),
                        bot.seconds_played());
        fs::remove_all(dir);
    }
    const double speed = real > 0 ? simulated / real : 0;
    state.counters["sim_s_per_s"] = speed;
    g_figures.set("campaign_speed", speed, "x", ">=", 500);
    const std::pair<const std::string, LevelFrames>* busiest = nullptr;
    for (const auto& entry : levels)
        if (!busiest || entry.second.mean_us() > busiest->second.mean_us()) busiest = &entry;
    if (busiest) {
        std::printf("busiest level: %s, %ld frames, %.1f us a frame\n", busiest->first.c_str(),
                    busiest->second.frames, busiest->second.mean_us());
        state.counters["busiest_level_us_per_frame"] = busiest->second.mean_us();
        g_figures.set("busiest_level_frame", busiest->second.mean_us(), "us", "<=", 33);
    }
}
BENCHMARK(BM_Campaign)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
