// The game's language in the real menus: a device language on the first start, a flag pressed on
// the settings page.
#include <gtest/gtest.h>

#include "support/game_process.hpp"

using namespace tf::test;

namespace {

GameRun play_script(const char* file, const std::string& extra = "") {
    ScratchDir data("language-scenario");
    return run_game("--headless --seed 1 --services desktop-off --data-dir " + data.path().string() + " " +
                        extra,
                    read_file(std::filesystem::path(TF_SOURCE_DIR) / "tests/scenarios" / file));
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
