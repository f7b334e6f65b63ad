// Persistent progress: key creation on a fresh install, level unlocking, gun ownership, coins.
#include "state/progress_rules.hpp"

#include "engine/platform/pref_store.hpp"
#include "state/game_constants.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;
namespace pr = progress_rules;

namespace {

class ProgressTest : public EngineTest {
protected:
    tf::PrefStore& prefs() { return engine->prefs(); }
    // A new run on a new device: an engine with an empty store.
    void fresh_install() {
        // The old engine is destroyed first. Assigning the new one directly would build it while
        // the old one still exists, so two engines would be alive at once.
        engine.reset();
        engine = std::make_unique<tf::Engine>(tf::test::headless_backends());
    }
    // The screens in the order a first run opens them.
    void open_menu() {
        pr::create_menu_keys();
        pr::create_sound_keys();
    }
};

TEST_F(ProgressTest, FreshInstallOpensLevelOneOfThemeOneAndTheFreeGuns) {
    EXPECT_EQ(pr::coins(), 0);
    open_menu();
    EXPECT_EQ(prefs().get_int("Unlocked_LevelsF"), 1);
    // Theme 2 has no key at all on a fresh install, and unlock_value answers 0 for a missing key
    // instead of creating it.
    EXPECT_FALSE(prefs().has_key("Unlocked_LevelsG"));
    EXPECT_EQ(pr::unlock_value(2), 0);
    EXPECT_FALSE(pr::theme2_open());
    EXPECT_EQ(prefs().get_int("MuteStateC"), 1);
    EXPECT_EQ(prefs().get_float("MusicValueD"), 1.0f);
    EXPECT_EQ(prefs().get_float("SoundValueE"), 1.0f);

    pr::create_gun_screen_keys();
    EXPECT_EQ(prefs().get_int("Selected_GunB"), 1);
    EXPECT_EQ(prefs().get_int("videosWatched"), 5);
    // Guns 1 and 2 are free. The other eight get an explicit "false", so every gun has a key once
    // this screen has been opened.
    for (int gun = 1; gun <= 10; ++gun) {
        SCOPED_TRACE(gun);
        EXPECT_EQ(pr::is_gun_owned(gun), gun <= 2);
        EXPECT_EQ(prefs().get_string("UnlckGuns_Sniper" + std::to_string(gun)), gun <= 2 ? "true" : "false");
    }
    EXPECT_EQ(pr::coins(), 0);
}

TEST_F(ProgressTest, KeyCreationKeepsStoredValuesButRewritesTheFreeGuns) {
    prefs().set_int("MuteStateC", 0);
    prefs().set_float("MusicValueD", 0.25f);
    prefs().set_int("Unlocked_LevelsF", 7);
    prefs().set_int("Selected_GunB", 4);
    prefs().set_int("videosWatched", 2);
    // Guns 1 and 2 are forced back to "true" whatever was stored, here "false" and "True". Guns 3
    // and 9 keep their text, even though "bought?" is neither true nor false, and the missing gun
    // 10 is created as "false".
    prefs().set_string("UnlckGuns_Sniper1", "false");
    prefs().set_string("UnlckGuns_Sniper2", "True");
    prefs().set_string("UnlckGuns_Sniper3", "true");
    prefs().set_string("UnlckGuns_Sniper9", "bought?");

    open_menu();
    pr::create_gun_screen_keys();

    EXPECT_EQ(prefs().get_int("MuteStateC"), 0);
    EXPECT_EQ(prefs().get_float("MusicValueD"), 0.25f);
    EXPECT_EQ(prefs().get_float("SoundValueE"), 1.0f);
    EXPECT_EQ(prefs().get_int("Unlocked_LevelsF"), 7);
    EXPECT_FALSE(prefs().has_key("Unlocked_LevelsG"));
    EXPECT_EQ(prefs().get_int("Selected_GunB"), 4);
    EXPECT_EQ(prefs().get_int("videosWatched"), 2);
    EXPECT_EQ(prefs().get_string("UnlckGuns_Sniper1"), "true");
    EXPECT_EQ(prefs().get_string("UnlckGuns_Sniper2"), "true");
    EXPECT_EQ(prefs().get_string("UnlckGuns_Sniper3"), "true");
    EXPECT_EQ(prefs().get_string("UnlckGuns_Sniper9"), "bought?");
    EXPECT_EQ(prefs().get_string("UnlckGuns_Sniper10"), "false");
}

TEST_F(ProgressTest, CompletingALevelRaisesTheUnlockValueOnlyFromTheFrontier) {
    struct Case {
        int theme;
        int unlocked; // 0: key absent
        int level;
        int expected;
    };
    // The value goes up by one when the completed level is at or above it, and otherwise stays.
    // With 9 unlocked, level 3 leaves 9 and level 9 gives 10; with 3 unlocked, level 10 gives 4,
    // not 11.
    const Case cases[] = {
        {1, 14, 14, 15},                // reaches the last level: theme 2 opens at the next menu start
        {1, 15, 15, 16},                // theme finished
        {1, 9, 3, 9},                   // replaying an older level
        {1, 9, 9, 10},   {1, 3, 10, 4}, // past the frontier still raises by one only
        {1, 16, 15, 16},                // replaying level 15 of a finished theme
        {2, 1, 1, 2},    {2, 0, 1, 1},  // theme 2 key absent reads 0
        {0, 5, 5, 6},                   // any theme other than 1 is theme 2
        {3, 5, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "theme " << c.theme << " unlocked " << c.unlocked << " level " << c.level);
        // Each case needs an empty store, since a key left by the case before would break both the
        // absent key cases and the check on the other theme.
        fresh_install();
        const char* key = c.theme == 1 ? "Unlocked_LevelsF" : "Unlocked_LevelsG";
        const char* other = c.theme == 1 ? "Unlocked_LevelsG" : "Unlocked_LevelsF";
        // An unlocked value of 0 is not written, so the case really runs with the key missing.
        if (c.unlocked) prefs().set_int(key, c.unlocked);
        pr::complete_level(c.theme, c.level);
        EXPECT_EQ(prefs().get_int(key), c.expected);
        // Completing a level touches the key of its own theme only.
        EXPECT_FALSE(prefs().has_key(other));
    }
}

TEST_F(ProgressTest, ThemeTwoOpensOnceLevelFifteenOfThemeOneIsPlayable) {
    prefs().set_int("Unlocked_LevelsF", 14);
    open_menu();
    EXPECT_FALSE(prefs().has_key("Unlocked_LevelsG"));
    EXPECT_FALSE(pr::theme2_open());

    pr::complete_level(1, 14);
    EXPECT_EQ(prefs().get_int("Unlocked_LevelsF"), 15);
    // theme2_open looks at the theme 1 value, so it can already be true while theme 2 has no key
    // of its own.
    EXPECT_TRUE(pr::theme2_open());
    EXPECT_FALSE(prefs().has_key("Unlocked_LevelsG")); // created by the menu, not by the win

    open_menu();
    EXPECT_EQ(prefs().get_int("Unlocked_LevelsG"), 1);

    // Both themes move on before the menu opens again: theme 2 to 2 and theme 1 to 16. Creating
    // the key a second time would throw the theme 2 progress back to 1.
    pr::complete_level(2, 1);
    pr::complete_level(1, 15);
    EXPECT_EQ(prefs().get_int("Unlocked_LevelsF"), 16);
    open_menu();
    EXPECT_EQ(prefs().get_int("Unlocked_LevelsG"), 2); // not created again
    EXPECT_TRUE(pr::theme2_open());
}

TEST_F(ProgressTest, MenuCreatesThemeTwoKeyOnlyAtExactlyFifteen) {
    // At 16 the menu no longer matches the exact value 15, so it creates no key, yet theme 2 still
    // counts as open. The two checks differ: one wants exactly 15, the other also accepts more.
    prefs().set_int("Unlocked_LevelsF", 16);
    pr::create_menu_keys();
    EXPECT_FALSE(prefs().has_key("Unlocked_LevelsG"));
    EXPECT_TRUE(pr::theme2_open());
}

TEST_F(ProgressTest, ThemeKeys) {
    EXPECT_EQ(pr::level_key(1), "Selected_LevelA");
    EXPECT_EQ(pr::level_key(2), "Selected_LevelB");
    // Every theme number other than 1 falls to the theme 2 keys, here shown with 0.
    EXPECT_EQ(pr::level_key(0), "Selected_LevelB");
    EXPECT_EQ(pr::unlock_key(1), "Unlocked_LevelsF");
    EXPECT_EQ(pr::unlock_key(2), "Unlocked_LevelsG");
}

TEST_F(ProgressTest, OnlyExactlyTrueCountsAsOwned) {
    struct Case {
        const char* stored; // nullptr: absent
        bool owned;
    };
    // The text is compared exactly, with no trimming and no case folding, so " true" and "TRUE"
    // both mean not owned.
    const Case cases[] = {{"true", true},   {"True", false},  {"TRUE", false}, {" true", false},
                          {"true ", false}, {"false", false}, {"", false},     {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        fresh_install();
        if (c.stored) prefs().set_string("UnlckGuns_Sniper5", c.stored);
        EXPECT_EQ(pr::is_gun_owned(5), c.owned);
    }
    fresh_install();
    prefs().set_int("UnlckGuns_Sniper5", 1); // wrong type reads as absent
    EXPECT_FALSE(pr::is_gun_owned(5));
    // Owning the gun replaces the integer under the same key with the string "true".
    pr::own_gun(5);
    EXPECT_EQ(prefs().get_string("UnlckGuns_Sniper5"), "true");
    EXPECT_TRUE(pr::is_gun_owned(5));
}

TEST_F(ProgressTest, GunNumbersOutsideOneToTenAreBadDataAndNotOwned) {
    tf::test::ExpectBadData bad;
    // Both keys hold "true" on purpose: the false answers must then come from the range check and
    // not from a missing key.
    prefs().set_string("UnlckGuns_Sniper0", "true");
    prefs().set_string("UnlckGuns_Sniper11", "true");
    EXPECT_FALSE(pr::is_gun_owned(0));
    EXPECT_FALSE(pr::is_gun_owned(11));
    pr::own_gun(-1);
    // Two reads and one write are out of range, and each is reported once. The two entries counted
    // next are the ones planted above.
    EXPECT_EQ(bad.reports().size(), 3u);
    EXPECT_EQ(prefs().all().size(), 2u); // nothing written
}

TEST_F(ProgressTest, AdsRewardsAndLevelRewardsShareOneBalance) {
    // Both constants name the same key, so the ways of adding coins build on each other: 0 + 250 +
    // 100 = 350, + 50 = 400, - 300 = 100.
    EXPECT_EQ(GameConstants::COINS_PLAYERPREF, MyGamePrefs::TotalScore);
    // The ads manager adds under its constant, the level rewards through MyGamePrefs.
    prefs().set_int(GameConstants::COINS_PLAYERPREF, prefs().get_int(GameConstants::COINS_PLAYERPREF) + 250);
    EXPECT_EQ(pr::add_coins(100), 350);
    prefs().set_int(MyGamePrefs::TotalScore, prefs().get_int(MyGamePrefs::TotalScore) + 50);
    EXPECT_EQ(pr::add_coins(-300), 100); // a purchase
    EXPECT_EQ(prefs().get_int("TotalScoreF"), 100);
    EXPECT_EQ(pr::coins(), 100);
}

TEST_F(ProgressTest, HugeRewardsSaturateInsteadOfWrapping) {
    prefs().set_int("TotalScoreF", 2'000'000'000);
    // The true sum of 4,000,000,000 does not fit in a 32-bit int, so the balance stops at the
    // largest value, 2,147,483,647.
    EXPECT_EQ(pr::add_coins(2'000'000'000), 2'147'483'647);
    EXPECT_EQ(pr::coins(), 2'147'483'647);
}

} // namespace
