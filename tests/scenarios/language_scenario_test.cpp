// The game's language in the real menus: a device language on the first start, a flag pressed on
// the settings page.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

GameRun play_script(const char* file, const std::string& extra = "") {
    return run_scenario("language-scenario", file, extra);
}

} // namespace

TEST(LanguageScenarioTest, AFlagOnTheSettingsPageRewritesTheMenuAndTheNextScreens) {
    GameRun r = play_script("language_change.tfs");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 27 steps passed") << r.output;
}

TEST(LanguageScenarioTest, AFirstStartFollowsTheDeviceLanguage) {
    GameRun r = play_script("language_device.tfs", "--language Japanese");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.last_line(), "script: 5 steps passed") << r.output;
}
