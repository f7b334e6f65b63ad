/*
 * The game runs as a child process under a shell, and its standard output and exit code come back
 * in a GameRun. run_game builds the command line, feeds a script through a temporary file and
 * reads the pipe to its end. run_scenario adds fixed options and a ScratchDir that lasts just as
 * long as the run. Because a shell parses the command, a prefix can hold environment assignments,
 * and arguments follow shell quoting rules.
 */
#include "support/game_process.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tf::test {

fs::path game_binary() {
    const char* dir = std::getenv("TF_BUILD_DIR");
    return fs::path(dir ? dir : "build") / "tuskfallow";
}

// Trailing newlines are dropped first, so "a\nb\n\n" gives "b"; empty output gives an empty
// string.
std::string GameRun::last_line() const {
    std::string t = output;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

GameRun run_game(const std::string& args, const std::string& script, const std::string& prefix,
                 const fs::path& stderr_file) {
    std::string cmd = prefix + (prefix.empty() ? "" : " ") + game_binary().string() + " " + args;
    fs::path file;
    if (!script.empty()) {
        file = fs::temp_directory_path() /
               ("tf-script-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".tfs");
        // The unnamed stream closes at the end of this statement, so the script is flushed to disk
        // before the shell opens it.
        std::ofstream(file) << script;
        cmd += " --script - < " + file.string();
    }
    cmd += " 2>" + (stderr_file.empty() ? std::string("/dev/null") : stderr_file.string());
    GameRun r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        // Output is drained before pclose, which waits for the child; a child blocked on a full
        // pipe would never end.
        while (size_t n = fread(buf.data(), 1, buf.size(), p))
            r.output.append(buf.data(), n);
        int status = pclose(p);
        // An end other than a normal exit gives -1, the same value a failed popen leaves.
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (!file.empty()) fs::remove(file);
    return r;
}

ScratchDir::ScratchDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep parallel tests apart. Two folders with the same tag in one
    // test share a path, and the second empties the first.
    path_ = fs::temp_directory_path() / ("tf-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                         (info ? std::string(info->name()) : std::string("x")));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // The error_code overload reports failure without throwing, as a destructor must.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

GameRun run_scenario(const std::string& tag, const std::string& script, const std::string& args) {
    ScratchDir data(tag);
    return run_game("--headless --seed 1 --services desktop-off --data-dir " + data.path().string() + " " +
                        args,
                    read_file(fs::path(TF_SOURCE_DIR) / "tests/scenarios" / script));
}

} // namespace tf::test
