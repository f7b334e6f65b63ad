// The forest hunting scene of the real game, played through by scripts.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

GameRun play(const char* name, const char* script) {
    ScratchDir data(name);
    return run_game("--headless --seed 1 --services desktop-off --data-dir " + data.path().string(),
                    read_file(std::filesystem::path(TF_SOURCE_DIR) / "tests/scenarios" / script));
}

} // namespace

TEST(HuntScenarioTest, TwoHeadShotsCompleteTheLevelPayTheCoinsAndUnlockTheNext) {
    GameRun r = play("hunt-complete", "forest_hunt_complete.tfs");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 34 steps passed") << r.output;
}

TEST(HuntScenarioTest, TheTimerRunsOutTwiceThroughTheExtraLifeAndFailsTheLevel) {
    GameRun r = play("hunt-timer-fail", "forest_timer_fail.tfs");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 30 steps passed") << r.output;
}
