// The autoplay bot plays real levels from start-up through the menus, headless.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

// The bot's runs are judged from outside, by exit code and by the "autoplay:" lines in the output.
// Progress passes from one run to the next only through the scratch data folder, so prepare has to
// finish on a folder before the bot starts there, and both must be given the same ScratchDir.
std::string data_dir(const ScratchDir& d) {
    return " --data-dir " + d.path().string();
}

/// Saves made by a script run in the data folder before the bot plays there.
void prepare(const ScratchDir& d, const std::string& script) {
    // The caller's script is spliced in before "frames 2", so it must end with a newline or its
    // last command would run into that one.
    GameRun r =
        run_game("--headless --seed 1" + data_dir(d), "until scene Menu within 2\n" + script + "frames 2\n");
    ASSERT_EQ(r.exit_code, 0) << r.output;
}

} // namespace

TEST(AutoplayTest, AFreshInstallPlaysTheTutorialLevelAndWinsIt) {
    ScratchDir d("autoplay-tutorial");
    GameRun r = run_game("--headless --seed 1 --autoplay --levels forest:1" + data_dir(d));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: forest 1 won"), std::string::npos) << r.output;
    EXPECT_EQ(r.last_line(), "autoplay: 1 of 1 levels won") << r.output;
}

TEST(AutoplayTest, UnlockedLevelsOfBothThemesAreWonFromTheMenu) {
    ScratchDir d("autoplay-levels");
    // Forest finished, so the desert opens; coins for a gun.
    prepare(
        d,
        "set pref Unlocked_LevelsF int 15\nset pref Unlocked_LevelsG int 1\nset pref TotalScoreF int 3000\n");
    // Without the prepared prefs desert:1 would be refused as locked, as on the fresh folder of
    // the next test.
    GameRun r = run_game("--headless --seed 1 --autoplay --levels forest:3,desert:1" + data_dir(d));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: forest 3 won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: desert 1 won"), std::string::npos) << r.output;
    EXPECT_EQ(r.last_line(), "autoplay: 2 of 2 levels won") << r.output;
}

TEST(AutoplayTest, ALockedLevelIsReportedAndTheRunFails) {
    ScratchDir d("autoplay-locked");
    GameRun r = run_game("--headless --seed 1 --autoplay --levels desert:1" + data_dir(d));
    // A well-formed list with a level that cannot be played gives 1; a list that cannot be
    // accepted gives 2.
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("autoplay: desert 1 not played: desert is locked"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.last_line(), "autoplay: 0 of 1 levels won") << r.output;
}

TEST(AutoplayTest, BadLevelListsStopWithExitCodeTwo) {
    // In order: no level number, an unknown theme, a number below the first level, one past the
    // last, and an empty entry after the comma.
    for (const char* list : {"forest", "jungle:1", "forest:0", "desert:16", "forest:1,"}) {
        GameRun r = run_game(std::string("--headless --autoplay --levels ") + list);
        EXPECT_EQ(r.exit_code, 2) << list;
    }
    // A valid list is refused too when --autoplay is not there to use it.
    EXPECT_EQ(run_game("--headless --levels forest:1").exit_code, 2);
}
