// The real game through its loading screen, driven by an automation script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class LoadingScenarioTest : public ::testing::Test {
protected:
    LoadingScenarioTest()
        : data_dir(fs::temp_directory_path() / ("tf-loading-scenario-" + std::to_string(::getpid()))) {
        fs::remove_all(data_dir);
    }
    ~LoadingScenarioTest() override { fs::remove_all(data_dir); }

    /// Runs the game headless on the script file; the exit code and everything it printed.
    std::pair<int, std::string> play(const fs::path& script) {
        const char* dir = std::getenv("TF_BUILD_DIR");
        const fs::path game = fs::path(dir ? dir : "build") / "tuskfallow";
        const std::string cmd = game.string() + " --headless --seed 1 --data-dir " + data_dir.string() +
                                " --script - < " + script.string() + " 2>/dev/null";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return {-1, out};
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), p))
            out.append(buf.data(), n);
        const int status = pclose(p);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    fs::path data_dir;
};

TEST_F(LoadingScenarioTest, MenuThroughLoadingBackToMenu) {
    auto [code, out] = play(fs::path(TF_SOURCE_DIR) / "tests/scenarios/loading_to_menu.tfs");
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("script: 11 steps passed"), std::string::npos) << out;
}

} // namespace
