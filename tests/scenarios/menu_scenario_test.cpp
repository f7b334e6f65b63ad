// The menus of the real game, played through by a script.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

// Each test hands a script file to a headless run with its own scratch data directory, then checks
// for exit code 0 and the exact step count in the last line, so a step added to the script changes
// that number too.
TEST(MenuScenarioTest, PlayFromTheMenuReachesTheGunScreenThroughLoading) {
    ScratchDir data("menu-scenario");
    GameRun r =
        run_game("--headless --seed 1 --services desktop-off --data-dir " + data.path().string(),
                 read_file(std::filesystem::path(TF_SOURCE_DIR) / "tests/scenarios/menu_to_gun_screen.tfs"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 24 steps passed") << r.output;
}

TEST(MenuScenarioTest, TheDailyBonusFollowsTheStreakOverDays) {
    ScratchDir data("daily-bonus-scenario");
    // --now gives the run a set date, so the streak does not depend on the machine's clock.
    GameRun r =
        run_game("--headless --seed 1 --services desktop-off --now '2026-12-24 10:00:00' --data-dir " +
                     data.path().string(),
                 read_file(std::filesystem::path(TF_SOURCE_DIR) / "tests/scenarios/daily_bonus.tfs"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 26 steps passed") << r.output;
}
