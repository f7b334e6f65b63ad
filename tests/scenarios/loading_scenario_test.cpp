// The real game through its loading screen, driven by an automation script.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

TEST(LoadingScenarioTest, MenuThroughLoadingBackToMenu) {
    ScratchDir data("loading-scenario");
    GameRun r =
        run_game("--headless --seed 1 --services desktop-off --data-dir " + data.path().string(),
                 read_file(std::filesystem::path(TF_SOURCE_DIR) / "tests/scenarios/loading_to_menu.tfs"));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 11 steps passed") << r.output;
}
