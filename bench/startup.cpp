// Start-up, scene load and memory of the real game, headless and offline:
//   BM_StartupToMenu    the executable from spawn until its script finds the menu interactive
//                       (`until scene Menu within 2`, then `expect active Menu_Handler true`), a
//                       fresh data folder each time. The start-up scene's half second before the
//                       menu is game time: a headless run steps it without waiting, so the figure
//                       holds only the process, the engine and the scenes' own work. Figure:
//                       startup_to_menu, the median run, aim <= 150 ms.
//   BM_GameplaySceneLoad  in-process: from the frame that switches to 1_Forest_Theme through its
//                       first frame (the scene built from its data, every object started). Figure:
//                       gameplay_scene_load, aim <= 50 ms.
//   BM_PeakMemory       the executable through the menu into the forest hunt and 20 s of play; its
//                       peak resident set from the kernel. Figure: peak_rss_headless, aim <= 60 MB.
//   BM_PeakMemoryWindowed  the same run in a window, on the session's display or a virtual X
//                       server (Xvfb); skipped, and said so, when there is neither. Figure:
//                       peak_rss_windowed, aim <= 250 MB. Drawn in software, so a frame costs
//                       real time: 5 s of the hunt, 1 s under QUICK.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "scenes/game_scenes.hpp"
#include "state/my_game_prefs.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
tf::bench::Figures g_figures;

/// A fresh folder under the system's temporary one, removed with this object.
struct Scratch {
    Scratch() {
        std::string templ = (std::filesystem::temp_directory_path() / "tf-bench-XXXXXX").string();
        path = mkdtemp(templ.data()) ? templ : std::string();
    }
    ~Scratch() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

struct GameRun {
    bool ok = false;
    double seconds = 0; ///< spawn until the script's last line arrived
    double peak_mb = 0; ///< the child's peak resident set
    std::string output;
};

/// Runs the game offline with `script`, headless, or in a window on `display` when one is given
/// (software GL); the clock stops at the script's verdict line ("script: ..."), before the game's
/// own shutdown.
GameRun run_game(const std::string& script, const std::string& display = {}) {
    GameRun run;
    Scratch dir;
    const std::string script_file = dir.path + "/run.tfs", data = dir.path + "/data";
    std::ofstream(script_file) << script;
    std::vector<std::string> args = {TF_GAME_BINARY, "--offline", "--data-dir", data,
                                     "--script",     script_file, "--seed",     "1"};
    // A windowed run logs its window (to the same pipe), so the caller can tell it opened one.
    if (display.empty())
        args.insert(args.begin() + 1, "--headless");
    else
        args.insert(args.end(), {"--log-level", "info"});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (display.empty() ||
            (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "LIBGL_ALWAYS_SOFTWARE=", 22) != 0 &&
             std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0))
            env_text.emplace_back(*e);
    if (!display.empty()) {
        env_text.push_back("DISPLAY=" + display);
        env_text.push_back("LIBGL_ALWAYS_SOFTWARE=1");
        env_text.push_back("LP_NUM_THREADS=2"); // the software rasteriser, on a shared machine
    }
    std::vector<char*> env;
    for (std::string& e : env_text)
        env.push_back(e.data());
    env.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (display.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buf[4096];
    bool verdict = false;
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        run.output.append(buf, static_cast<size_t>(n));
        if (!verdict && run.output.find("script: ") != std::string::npos &&
            run.output.find('\n', run.output.find("script: ")) != std::string::npos) {
            verdict = true;
            run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.ok = verdict && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void BM_StartupToMenu(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        GameRun run = run_game("until scene Menu within 2\nexpect active Menu_Handler true\n");
        if (!run.ok) {
            state.SkipWithError(("the game did not reach the menu: " + run.output).c_str());
            return;
        }
        ms.push_back(run.seconds * 1e3);
        state.SetIterationTime(run.seconds);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    g_figures.set("startup_to_menu", median, "ms", "<=", 150);
}
BENCHMARK(BM_StartupToMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tf::bench::quick() ? 3 : 15);

void BM_GameplaySceneLoad(benchmark::State& state) {
    tf::Engine engine(tf::app::headless_backends(true));
    scenes::register_game_scenes(engine.scenes());
    engine.prefs().set_int(MyGamePrefs::Selected_Theme, 1);
    engine.prefs().set_int(MyGamePrefs::Selected_Level, 3);
    engine.prefs().set_int(MyGamePrefs::Selected_Gun, 2);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().load_scene("Menu");
        engine.step(1.0 / 60);
        engine.step(1.0 / 60);
        engine.scenes().load_scene("1_Forest_Theme");
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        engine.step(1.0 / 60); // the switch: the scene is built
        engine.step(1.0 / 60); // its first frame: every object started
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        worst = std::max(worst, s);
    }
    if (engine.scenes().active_scene().name() != "1_Forest_Theme") {
        state.SkipWithError("the forest scene did not load");
        return;
    }
    g_figures.set("gameplay_scene_load", worst * 1e3, "ms", "<=", 50);
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond)->Iterations(tf::bench::quick() ? 3 : 10);

void BM_PeakMemory(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        GameRun run = run_game("until scene Menu within 2\nset pref Selected_Theme1 int 1\n"
                               "load scene 1_Forest_Theme\nframes 2\ncall GameManager.Btn_HuntClick\n"
                               "wait 20\n");
        if (!run.ok) {
            state.SkipWithError(("the hunt did not run: " + run.output).c_str());
            return;
        }
        peak = std::max(peak, run.peak_mb);
    }
    state.counters["peak_MB"] = peak;
    g_figures.set("peak_rss_headless", peak, "MB", "<=", 60);
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

/// A virtual X server of our own (Xvfb), for the windowed run on a machine without a display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fd[2];
        if (pipe(fd) != 0) return;
        const std::string fd_text = std::to_string(fd[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd",  fd_text,     "-screen",
                                         "0",    "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fd[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fd[1]);
        if (!spawned) {
            pid_ = 0;
            close(fd[0]);
            return;
        }
        // Xvfb writes its display number and a newline once it takes connections.
        std::string number;
        char c;
        while (read(fd[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fd[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string name; ///< empty when no server could be started

private:
    pid_t pid_ = 0;
};

// The same run as BM_PeakMemory in a window (the GL renderer, software rasteriser): on the
// session's display when there is one, else on a virtual one; skipped when neither is there.
void BM_PeakMemoryWindowed(benchmark::State& state) {
    const char* session = std::getenv("DISPLAY");
    std::unique_ptr<VirtualDisplay> virtual_display;
    std::string display = session && *session ? session : "";
    if (display.empty()) {
        virtual_display = std::make_unique<VirtualDisplay>();
        display = virtual_display->name;
    }
    if (display.empty()) {
        std::printf("bench: peak_rss_windowed skipped (no display and no Xvfb)\n");
        state.SkipWithError("no display");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        // Drawn frames cost real time (tens of ms each in software): 5 s of the hunt, 1 s in the short
        // run; the peak comes with the first frames, once every mesh and texture is up.
        GameRun run =
            run_game(std::string("until scene Menu within 2\nset pref Selected_Theme1 int 1\n"
                                 "load scene 1_Forest_Theme\nframes 2\ncall GameManager.Btn_HuntClick\n") +
                         (tf::bench::quick() ? "wait 1\n" : "wait 5\n"),
                     display);
        if (!run.ok || run.output.find("] window: ") == std::string::npos) {
            state.SkipWithError(("the windowed hunt did not run: " + run.output).c_str());
            return;
        }
        peak = std::max(peak, run.peak_mb);
    }
    state.counters["peak_MB"] = peak;
    g_figures.set("peak_rss_windowed", peak, "MB", "<=", 250);
}
BENCHMARK(BM_PeakMemoryWindowed)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::err);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_figures.print();
    return 0;
}
