// The campaign played through by scripts over the real scenes: a fresh install's tutorial level,
// retry and next level, the desert opening, buying a gun, and an offline start-up.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

// The touch paths, as on a phone (see hunt_scenario_test.cpp).
GameRun play(const char* name, const char* script, const std::string& extra) {
    return run_scenario(name, script, "--platform android " + extra);
}

struct Scenario {
    const char* name;
    const char* script;
    const char* passed;
    std::string extra;
};

// Each scenario is its own test, so they run side by side.
class CampaignScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(CampaignScenarioTest, PlaysThroughWhatThePlayerSees) {
    const Scenario& s = GetParam();
    GameRun r = play(s.name, s.script, s.extra);
    EXPECT_EQ(r.exit_code, 0) << s.script << "\n" << r.output;
    EXPECT_EQ(r.last_line(), s.passed) << s.script << "\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Campaign, CampaignScenarioTest,
    ::testing::Values(Scenario{"tutorial", "tutorial_level.tfs", "script: 43 steps passed", ""},
                      Scenario{"retry-next", "retry_and_next_level.tfs", "script: 66 steps passed", ""},
                      Scenario{"theme2", "theme2_opens.tfs", "script: 34 steps passed", ""},
                      Scenario{"buy-gun", "buy_and_select_gun.tfs", "script: 30 steps passed", ""},
                      // An address that would never answer: offline, nothing is asked of it.
                      Scenario{"offline", "offline_startup.tfs", "script: 12 steps passed",
                               "--offline --config-url http://127.0.0.1:9/game.xml "
                               "--base-config-url http://127.0.0.1:9/base.xml "}),
    [](const ::testing::TestParamInfo<Scenario>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (*c != '-') name += *c;
        return name;
    });

} // namespace
