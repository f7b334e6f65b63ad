// The autoplay bot over a few real levels, headless, from start-up through the menus: the tutorial
// (forest 1), forest 3 and desert 1 with the forest finished.
//   BM_Campaign   simulated game seconds per real second (prints bench: campaign_speed, aim >= 500 x)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/game_app.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "state/my_game_prefs.hpp"

namespace {

void BM_Campaign(benchmark::State& state) {
    namespace fs = std::filesystem;
    double simulated = 0, real = 0;
    int won = 0, played = 0;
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
        tf::prefs().set_int(MyGamePrefs::Unlocked_Levels, 15);
        tf::prefs().set_int(MyGamePrefs::Unlocked_Levels1, 1);
        std::ostringstream out;
        const auto start = std::chrono::steady_clock::now();
        app.frame();
        tf::app::Autoplay bot(
            options.dt, [&app] { app.frame(); }, out);
        const std::vector<tf::app::LevelRef> levels = {{1, 1}, {1, 3}, {2, 1}};
        won += bot.run(levels) == 0 ? 1 : 0;
        ++played;
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += bot.seconds_played();
        fs::remove_all(dir);
    }
    const double speed = real > 0 ? simulated / real : 0;
    state.counters["sim_s_per_s"] = speed;
    std::printf("bench: campaign_speed %.0f x aim >= 500 %s\n", speed, speed >= 500 ? "met" : "missed");
    if (won != played) std::printf("campaign: %d of %d runs won every level\n", won, played);
}
BENCHMARK(BM_Campaign)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
