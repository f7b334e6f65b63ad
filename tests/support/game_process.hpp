#pragma once
// Test support: runs the real game executable and collects what it printed.
//
//   game_binary()        build/tuskfallow (TF_BUILD_DIR from CTest names the build folder)
//   GameRun              exit code, output, last line
//   run_game(args, script, prefix, stderr_file)   the game with `args`, the script text on stdin
//                        (when not empty), `prefix` put in front (environment assignments, a
//                        wrapper such as xvfb-run), stderr kept in `stderr_file` (else dropped)
//   ScratchDir           a fresh, empty temporary folder for the test, removed afterwards
//   run_scenario(tag, script, args)   tests/scenarios/<script> played headless on a fresh data
//                        folder: seed 1, the ad networks never initialised, `args` added

#include <filesystem>
#include <string>

namespace tf::test {

std::filesystem::path game_binary();

struct GameRun {
    int exit_code = -1;
    std::string output;
    std::string last_line() const;
};

/// Runs the game and collects stdout.
GameRun run_game(const std::string& args, const std::string& script = "", const std::string& prefix = "",
                 const std::filesystem::path& stderr_file = {});

class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The whole text of a file.
std::string read_file(const std::filesystem::path& p);

/// Plays a scenario script of tests/scenarios headless on a fresh data folder named after `tag`.
GameRun run_scenario(const std::string& tag, const std::string& script, const std::string& args = "");

} // namespace tf::test
