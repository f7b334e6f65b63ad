// Whole-game runs of the real executable with automation scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_process.hpp"

namespace fs = std::filesystem;

using namespace tf::test;

namespace {

// Runs the game executable as a separate process, feeds it a script as text and judges it by its
// exit code, its last output line and the files it leaves. The tests share one play helper. The
// data directory belongs to a single test, so runs within a test see each other's saves while
// separate tests stay apart.
class ScenarioTest : public ::testing::Test {
protected:
    /// Runs the game headless with `script` on stdin.
    GameRun play(const std::string& script, const std::string& extra = "") {
        return run_game("--headless --seed 1 --services desktop-off --data-dir " + data.path().string() +
                            " " + extra,
                        script);
    }
    ScratchDir data{"scenario"};
};

} // namespace

TEST_F(ScenarioTest, StartupReachesTheMenuAndSavesSurviveARestart) {
    GameRun first = play(read_file(fs::path(TF_SOURCE_DIR) / "tests/scenarios/startup_to_menu.tfs"));
    EXPECT_EQ(first.exit_code, 0) << first.output;
    EXPECT_EQ(first.last_line(), "script: 7 steps passed");
    // This run gets the same data directory as the first, so it reads the score from what that
    // process left there.
    GameRun second = play("expect pref TotalScoreF 250\n");
    EXPECT_EQ(second.exit_code, 0) << second.output;
}

TEST_F(ScenarioTest, ExitCodesTellMalformedFromFailed) {
    struct Case {
        const char* script;
        int code;
        const char* last;
    };
    // A line that cannot be parsed gives 2, and a well-formed step that does not succeed gives 1:
    // "frames x" is 2, while "call Nobody.Op" parses but finds no class, so it is 1. Comments and
    // blank lines are not steps, hence 0 steps with code 0.
    const Case cases[] = {
        {"frames 2\nfly away\n", 2, "script: failed at line 2: unknown command \"fly\""},
        {"frames x\n", 2, "script: failed at line 1: expected: frames N"},
        {"frames 1\nuntil scene Menu\n", 2, "script: failed at line 2: expected: until COND within SECONDS"},
        {"frames 1\nexpect scene Menu\n", 1, "script: failed at line 2: scene is Startup"},
        {"until scene Nowhere within 0.1\n", 1,
         "script: failed at line 1: not within 0.1 s: scene is Startup"},
        {"call Nobody.Op\n", 1, "script: failed at line 1: no class named Nobody"},
        {"# only a comment\n\n", 0, "script: 0 steps passed"},
        // The commands that act through input and the camera are there in the real game too.
        {"key escape\ntap 10 10\n", 0, "script: 2 steps passed"},
        {"until scene Menu within 2\naim Nowhere\n", 1, "script: failed at line 2: no object at Nowhere"},
    };
    for (const Case& c : cases) {
        GameRun r = play(c.script);
        EXPECT_EQ(r.exit_code, c.code) << c.script << r.output;
        EXPECT_EQ(r.last_line(), c.last) << c.script;
    }
}

TEST_F(ScenarioTest, FramesOptionStopsTheRun) {
    GameRun r = run_game("--headless --frames 3 --data-dir " + data.path().string());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(fs::exists(data.path() / "prefs.sqlite3"));
}

TEST_F(ScenarioTest, PlatformOptionPicksTheInputMode) {
    // The %d takes the mode expected for the platform: 3 with --platform android, 1 without the
    // option.
    const char* script = "until scene Menu within 2\nexpect field GameVar.GameControlles %d\n";
    char buf[128];
    std::snprintf(buf, sizeof buf, script, 3);
    GameRun android = play(buf, "--platform android");
    EXPECT_EQ(android.exit_code, 0) << android.output;
    std::snprintf(buf, sizeof buf, script, 1);
    GameRun desktop = play(buf);
    EXPECT_EQ(desktop.exit_code, 0) << desktop.output;
}
