// The key registries and run-wide state by name, the input mode, the persistent data folder.
#include <filesystem>
#include <unistd.h>

#include "engine/platform/application.hpp"
#include "engine/scene/reflect.hpp"
#include "state/game_constants.hpp"
#include "state/game_var.hpp"
#include "state/global_variables.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Looks up the class first and then the field, and throws with the missing name in the message. A
// misspelt or unregistered name therefore fails the test with a clear reason instead of
// dereferencing a null pointer. The result refers to the registered field itself, not to a copy.
const tf::Field& field_of(const char* cls, const char* field) {
    const tf::ClassInfo* info = tf::ClassRegistry::find(cls);
    if (!info) throw std::runtime_error(std::string("no class ") + cls);
    const tf::Field* f = info->find_field(field);
    if (!f) throw std::runtime_error(std::string("no field ") + cls + "." + field);
    return *f;
}

class RegistryTest : public EngineTest {
protected:
    // These values are static and live as long as the process, so what one test leaves behind
    // would otherwise leak into the next.
    RegistryTest() {
        MyGamePrefs::Count_HeadShot = 0;
        MyGamePrefs::Count_BodyShot = 0;
        GlobalVariables::isDailyBonusAvaliable = false;
        GameVar::GameControlles = 0;
    }
};

// The stored key names are what existing saves hold: a changed letter loses the player's progress.
TEST_F(RegistryTest, KeyNamesByField) {
    struct Case {
        const char* cls;
        const char* field;
        const char* key;
    };
    // An array field reads as one string, its elements separated by commas inside square brackets.
    // TotalScore and COINS_PLAYERPREF share one key on purpose of the checks here: both must read
    // TotalScoreF.
    const Case cases[] = {
        {"MyGamePrefs", "Game1stTime", "Game1stTime1"},
        {"MyGamePrefs", "Selected_Theme", "Selected_Theme1"},
        {"MyGamePrefs", "Selected_Level", "Selected_LevelA"},
        {"MyGamePrefs", "Selected_Level2", "Selected_LevelB"},
        {"MyGamePrefs", "Selected_Gun", "Selected_GunB"},
        {"MyGamePrefs", "TotalScore", "TotalScoreF"},
        {"MyGamePrefs", "TotalHighScore", "TotalHighScoreA"},
        {"MyGamePrefs", "MuteState", "MuteStateC"},
        {"MyGamePrefs", "MusicValue", "MusicValueD"},
        {"MyGamePrefs", "SoundValue", "SoundValueE"},
        {"MyGamePrefs", "Unlocked_Levels", "Unlocked_LevelsF"},
        {"MyGamePrefs", "Unlocked_Levels1", "Unlocked_LevelsG"},
        {"MyGamePrefs", "UnlckGuns_Sniper",
         "[UnlckGuns_Sniper1, UnlckGuns_Sniper2, UnlckGuns_Sniper3, UnlckGuns_Sniper4, UnlckGuns_Sniper5, "
         "UnlckGuns_Sniper6, UnlckGuns_Sniper7, UnlckGuns_Sniper8, UnlckGuns_Sniper9, UnlckGuns_Sniper10]"},
        {"MyGamePrefs", "LF_Count", "LF_CountA"},
        {"MyGamePrefs", "Is_Rated", "Is_RatedA"},
        {"MyGamePrefs", "Is_Shared", "Is_SharedB"},
        {"MyGamePrefs", "Is_RewardShared", "Is_RewardSharedB"},
        {"GameConstants", "GAME_OPENED_FIRST_TIME", "GameOpenedForFirstTime"},
        {"GameConstants", "COINS_PLAYERPREF", "TotalScoreF"},
        {"GameConstants", "INSTALLCOUNT_INCREASE", "CountIncreasedOnInstall"},
        {"GameConstants", "MENUAD_VERSION", "MenuAdVersion"},
        {"GameConstants", "MENUAD_DOWNLOADED", "MenuAdDownloadedDay"},
        {"GameConstants", "RATED", "RatedAlready"},
        {"GameConstants", "SHARED", "SharedAlready"},
        {"GameConstants", "PROMOS_USED", "PromoSuccessCodes"},
        {"GameConstants", "LANGUAGE_INDEX", "LanguageIndex"},
        {"GameConstants", "PLAYER_AUTHENTICATED", "PlayerAuthenticated"},
        {"GameConstants", "HIGHSCORE_PGS", "PlayGameServicesHighScore"},
        {"GameConstants", "NOTIFICATION_IDS", "NotificationIds"},
        {"GlobalVariables", "_dailyBonusStrin", "CheckDailyBonus"},
        {"GlobalVariables", "_dailyBonusDaysCount", "CheckDailyBonusDays"},
        {"GlobalVariables", "_dailyBonusClaimed", "IsDailyBonusClaimed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << "." << c.field);
        const tf::Field& f = field_of(c.cls, c.field);
        EXPECT_TRUE(f.is_static);
        // Static fields belong to no object, so get and set are called with a null instance.
        EXPECT_EQ(f.get(nullptr), c.key);
        EXPECT_FALSE(f.writable);
        // A refused write must also change nothing, which is why the value is read once more
        // afterwards.
        EXPECT_FALSE(f.set(nullptr, "Other"));
        EXPECT_EQ(f.get(nullptr), c.key);
    }
}

TEST_F(RegistryTest, RunWideValuesAreReadAndWrittenByName) {
    const tf::Field& head = field_of("MyGamePrefs", "Count_HeadShot");
    const tf::Field& body = field_of("MyGamePrefs", "Count_BodyShot");
    EXPECT_EQ(head.get(nullptr), "0");
    // The text is parsed and written to the static variable itself. The next lines go the other
    // way: a change made in C++ shows up when the field is read by name.
    EXPECT_TRUE(head.set(nullptr, "3"));
    EXPECT_EQ(MyGamePrefs::Count_HeadShot, 3);
    MyGamePrefs::Count_BodyShot = 5;
    EXPECT_EQ(body.get(nullptr), "5");
    // Text that is not a number is refused and the earlier 5 stays, rather than becoming 0.
    EXPECT_FALSE(body.set(nullptr, "five"));
    EXPECT_EQ(MyGamePrefs::Count_BodyShot, 5);

    const tf::Field& bonus = field_of("GlobalVariables", "isDailyBonusAvaliable");
    EXPECT_EQ(bonus.get(nullptr), "false");
    EXPECT_TRUE(bonus.set(nullptr, "true"));
    EXPECT_TRUE(GlobalVariables::isDailyBonusAvaliable);

    EXPECT_TRUE(field_of("GameVar", "GameControlles").set(nullptr, "3"));
    EXPECT_EQ(GameVar::GameControlles, 3);
}

class GameVarTest : public RegistryTest {
protected:
    // Replaces the whole Application, since the platform is handed over in its settings. Call it
    // before the GameVar component starts, because the mode is chosen at that point.
    void run_as(tf::Platform platform) {
        tf::ApplicationSettings s;
        s.platform = platform;
        engine->set_app(std::make_unique<tf::Application>(s));
    }
};

TEST_F(GameVarTest, InputModeByPlatformAndTestSwitch) {
    struct Case {
        tf::Platform platform;
        bool is_test;
        int expected;
    };
    // Only desktop without the test switch gives 1. The switch turns desktop into 3, and on
    // Android it makes no difference.
    const Case cases[] = {{tf::Platform::Desktop, false, 1},
                          {tf::Platform::Desktop, true, 3},
                          {tf::Platform::Android, false, 3},
                          {tf::Platform::Android, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.platform == tf::Platform::Android ? "android" : "desktop")
                                        << " test " << c.is_test);
        run_as(c.platform);
        // The mode is static and still holds the 1 or 3 of the case before, which would spoil the
        // check that nothing is set before start.
        GameVar::GameControlles = 0;
        auto* gv = tf::GameObject::create("GameVar").add_component<GameVar>();
        // Set after the component is added but before the first step, in time for the start that
        // reads it.
        gv->Is_Test = c.is_test;
        EXPECT_EQ(GameVar::GameControlles, 0); // not before start
        step();
        EXPECT_EQ(GameVar::GameControlles, c.expected);
        // The extra step lets the destruction finish, so the next case begins without this
        // instance.
        tf::GameObject::destroy(gv->game_object());
        step();
    }
}

TEST_F(GameVarTest, NewestInstanceIsTheStaticOneUntilItIsGone) {
    auto* first = tf::GameObject::create("a").add_component<GameVar>();
    EXPECT_EQ(GameVar::myScript.get(), first);
    // No step is needed: adding the component is enough to take over the static reference from the
    // first one.
    auto* second = tf::GameObject::create("b").add_component<GameVar>();
    EXPECT_EQ(GameVar::myScript.get(), second);
    tf::GameObject::destroy(second->game_object());
    step();
    EXPECT_EQ(GameVar::myScript.get(), nullptr); // not the older one, not a dangling pointer
}

TEST_F(RegistryTest, PersistentPathIsTheApplicationDataFolderTakenAtFirstUse) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder, and a
    // leftover folder is removed before use.
    const fs::path base = fs::temp_directory_path() / ("tf_state_test_" + std::to_string(getpid()));
    fs::remove_all(base);
    tf::ApplicationSettings s;
    s.data_dir = base / "first";
    engine->set_app(std::make_unique<tf::Application>(s));

    // Drops a path kept by an earlier test, so the next persistent_path call asks the application
    // for its folder. The field alone stays as set here until that call fills it.
    GameConstants::set_persistent_path("");
    EXPECT_EQ(GameConstants::PERSISTENT_PATH, "");
    EXPECT_EQ(GameConstants::persistent_path(), (base / "first").string());
    EXPECT_EQ(field_of("GameConstants", "PERSISTENT_PATH").get(nullptr), (base / "first").string());

    // A new application with another folder does not change the answer, because the path from the
    // first call is kept.
    s.data_dir = base / "second";
    engine->set_app(std::make_unique<tf::Application>(s));
    EXPECT_EQ(GameConstants::persistent_path(), (base / "first").string()); // kept for the run

    GameConstants::set_persistent_path("");
    EXPECT_EQ(GameConstants::persistent_path(), (base / "second").string());
    // The path can be read by name but not written that way; set_persistent_path is the way used
    // here to change it.
    EXPECT_FALSE(field_of("GameConstants", "PERSISTENT_PATH").set(nullptr, "/tmp/elsewhere"));
    // The path is static, so it is dropped once more before the folder goes, and later tests do
    // not inherit it.
    GameConstants::set_persistent_path("");
    fs::remove_all(base);
}

} // namespace
