// The forest hunting scene of the real game, played through by scripts.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

// The touch paths, as on a phone: a press of the on-screen fire button is a touch that does not
// swipe, so the view stays where `aim` turned it. (On the desktop the mouse look turns with every
// pointer move, the move onto the fire button included.)
GameRun play(const char* name, const char* script) {
    return run_scenario(name, script, "--platform android");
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

TEST(HuntScenarioTest, TwoDesertHeadShotsCompleteTheLevelAndUnlockTheNextDesertLevel) {
    GameRun r = play("hunt-desert", "desert_hunt_complete.tfs");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 34 steps passed") << r.output;
}

TEST(HuntScenarioTest, AChargingRexFailsTheLevel) {
    GameRun r = play("hunt-charge-fail", "forest_charge_fail.tfs");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 21 steps passed") << r.output;
}

TEST(HuntScenarioTest, TheRigRidesTheJeepAndShootsFromIt) {
    GameRun r = play("hunt-riding", "forest_riding_hunt.tfs");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 21 steps passed") << r.output;
}
