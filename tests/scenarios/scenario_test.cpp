// Whole-game runs of the real executable with automation scripts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int exit_code = -1;
    std::string output;
    std::string last_line() const {
        std::string t = output;
        while (!t.empty() && t.back() == '\n')
            t.pop_back();
        size_t nl = t.rfind('\n');
        return nl == std::string::npos ? t : t.substr(nl + 1);
    }
};

fs::path game_binary() {
    const char* dir = std::getenv("TF_BUILD_DIR");
    return fs::path(dir ? dir : "build") / "tuskfallow";
}

class ScenarioTest : public ::testing::Test {
protected:
    ScenarioTest() {
        data_dir =
            fs::temp_directory_path() / ("tf-scenario-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_dir);
    }
    ~ScenarioTest() override { fs::remove_all(data_dir); }

    /// Runs the game headless with `script` on stdin.
    GameRun play(const std::string& script, const std::string& extra = "") {
        fs::path file = data_dir.string() + ".tfs";
        std::ofstream(file) << script;
        std::string cmd = game_binary().string() + " --headless --seed 1 --data-dir " + data_dir.string() +
                          " " + extra + " --script - < " + file.string() + " 2>/dev/null";
        GameRun r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), p))
            r.output.append(buf.data(), n);
        int status = pclose(p);
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        fs::remove(file);
        return r;
    }

    fs::path data_dir;
};

std::string read(const fs::path& p) {
    std::ifstream f(p);
    return {std::istreambuf_iterator<char>(f), {}};
}

} // namespace

TEST_F(ScenarioTest, StartupReachesTheMenuAndSavesSurviveARestart) {
    GameRun first = play(read(fs::path(TF_SOURCE_DIR) / "tests/scenarios/startup_to_menu.tfs"));
    EXPECT_EQ(first.exit_code, 0) << first.output;
    EXPECT_EQ(first.last_line(), "script: 7 steps passed");
    GameRun second = play("expect pref TotalScoreF 250\n");
    EXPECT_EQ(second.exit_code, 0) << second.output;
}

TEST_F(ScenarioTest, ExitCodesTellMalformedFromFailed) {
    struct Case {
        const char* script;
        int code;
        const char* last;
    };
    const Case cases[] = {
        {"frames 2\nfly away\n", 2, "script: failed at line 2: unknown command \"fly\""},
        {"frames x\n", 2, "script: failed at line 1: expected: frames N"},
        {"frames 1\nuntil scene Menu\n", 2, "script: failed at line 2: expected: until COND within SECONDS"},
        {"frames 1\nexpect scene Menu\n", 1, "script: failed at line 2: scene is Startup"},
        {"until scene Nowhere within 0.1\n", 1,
         "script: failed at line 1: not within 0.1 s: scene is Startup"},
        {"call Nobody.Op\n", 1, "script: failed at line 1: no class named Nobody"},
        {"# only a comment\n\n", 0, "script: 0 steps passed"},
    };
    for (const Case& c : cases) {
        GameRun r = play(c.script);
        EXPECT_EQ(r.exit_code, c.code) << c.script << r.output;
        EXPECT_EQ(r.last_line(), c.last) << c.script;
    }
}

TEST_F(ScenarioTest, FramesOptionStopsTheRun) {
    std::string cmd =
        game_binary().string() + " --headless --frames 3 --data-dir " + data_dir.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(data_dir / "prefs.sqlite3"));
}

TEST_F(ScenarioTest, PlatformOptionPicksTheInputMode) {
    const char* script = "until scene Menu within 2\nexpect field GameVar.GameControlles %d\n";
    char buf[128];
    std::snprintf(buf, sizeof buf, script, 3);
    GameRun android = play(buf, "--platform android");
    EXPECT_EQ(android.exit_code, 0) << android.output;
    std::snprintf(buf, sizeof buf, script, 1);
    GameRun desktop = play(buf);
    EXPECT_EQ(desktop.exit_code, 0) << desktop.output;
}
