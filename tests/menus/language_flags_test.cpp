// The settings page of the real menu: the flag row that changes the language, and the sound
// settings shown with the page.
#include <gtest/gtest.h>

#include <string>

#include "audio/soundmanager.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object_path.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/language_script.hpp"
#include "localization/language_setup.hpp"
#include "menus/menu_handler.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "scenes/game_scenes.hpp"
#include "state/global_variables.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Opens the settings page of the real menu scene, presses its flags and switches, and reads the
// results from objects found by their path. A pressed flag has to update the highlights, the
// stored language and the menu texts before the press returns, so no frame is run between press
// and checks. The static hand-over flags and the daily bonus flag are cleared first, because they
// would change how the menu opens.
class SettingsPageTest : public tf::test::EngineTest {
protected:
    SettingsPageTest() {
        Menu_Handler::Is_FromLC = Menu_Handler::Is_FromGS = Menu_Handler::Is_FromGunBack = false;
        GlobalVariables::isDailyBonusAvaliable = false;
        scenes::register_game_scenes(engine->scenes());
    }
    // Loads a fresh menu each time and waits 1.2 seconds after the click, so that the change of
    // page is over before anything is checked.
    Menu_Handler& open_settings() {
        engine->scenes().load_scene(scenes::kMenu);
        step(2);
        Menu_Handler& m = *Menu_Handler::_instance;
        m.Btn_SettingsClick();
        run_for(1.2);
        return m;
    }
    // A wrong path is reported with its name and gives an empty string, so the remaining checks
    // still run.
    static std::string text(const std::string& path) {
        tf::GameObject* go = tf::object_by_path(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? tf::Ref<tf::Text>(go->get_component<tf::Text>())->text : std::string();
    }
    static tf::Button& flag(const std::string& language) {
        tf::GameObject* go =
            tf::object_by_path("Menu_Handler/Canvas_Settings/Obj_Languages/Flag_" + language);
        return *tf::Ref<tf::Button>(go ? go->get_component<tf::Button>() : nullptr);
    }
    // The image that is dimmed sits on the same object as the button.
    static float opacity(const std::string& language) {
        return tf::Ref<tf::Image>(flag(language).get_component<tf::Image>())->color.a;
    }
};

// The order matters: a case refers to its flag by position in this list, counted from one.
const char* const kFlags[] = {"English",  "French", "German",  "Spanish", "Italian",  "Portuguese",
                              "Japanese", "Korean", "Russian", "Turkish", "Thailand", "SaudiArabia"};

// What the main menu's Play button, the settings title and the credits title read in a language
// (from the game's language document, written out here by hand).
struct Case {
    // One-based position in kFlags: German is 3 and stands at index 2.
    int flag;
    const char* language;
    const char* play;
    const char* options;
    const char* credits;
};
// English comes last, so returning to it from Japanese is a real change and not the state the page
// began with.
const Case kCases[] = {
    {3, "German", "Spielen", "Optionen", "Mitwirkende"},
    {7, "Japanese", "プレイ", "オプション", "クレジット"},
    {1, "English", "Play", "Options", "Credits"},
};

TEST_F(SettingsPageTest, AFlagHighlightsItselfStoresItsLanguageAndRewritesTheMenuAtOnce) {
    open_settings();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.language);
        flag(c.language).press();
        // All twelve flags are checked after each press, which also proves that the flag lit
        // before has been dimmed again.
        for (int i = 0; i < 12; ++i)
            EXPECT_FLOAT_EQ(opacity(kFlags[i]), i + 1 == c.flag ? 1.0f : 0.25f) << kFlags[i];
        EXPECT_EQ(tf::prefs().get_string(selected_language_key), c.language);
        // No frame passes: every text is rewritten by the press itself, shown or not.
        EXPECT_EQ(text("Menu_Handler/Canvas_Menu/Btn_Play/Text"), c.play);
        EXPECT_EQ(text("Menu_Handler/Canvas_Settings/Title"), c.options);
        EXPECT_EQ(text("Menu_Handler/Canvas_Settings/Obj_Credits/Text_TtlCredits"), c.credits);
    }
}

TEST_F(SettingsPageTest, TheNextMenuOpensInTheChosenLanguageWithItsFlagHighlighted) {
    open_settings();
    flag("Korean").press();
    // Loading the scene again builds a new menu. No flag is pressed afterwards, so both the text
    // and the highlight must come from the choice made before.
    engine->scenes().load_scene(scenes::kMenu);
    step(2);
    EXPECT_EQ(text("Menu_Handler/Canvas_Menu/Btn_Play/Text"), "플레이");
    EXPECT_FLOAT_EQ(opacity("Korean"), 1.0f);
    EXPECT_FLOAT_EQ(opacity("English"), 0.25f);
}

TEST_F(SettingsPageTest, SocialCaptionsFollowTheLanguageAndKeepTheirBonus) {
    open_settings();
    // This label belongs to the shop, a page the test never opens; its text must follow the
    // language all the same.
    const std::string like = "Menu_Handler/Canvas_Shop/SocialPanel/Btn_Social1/Text";
    EXPECT_EQ(text(like), "Like for 500 coins");
    flag("French").press();
    // The amount is placed into the translated sentence, so 500 has to survive the change of
    // language.
    EXPECT_EQ(text(like), "J'aime pour 500 pièces");
}

TEST_F(SettingsPageTest, TheSoundSettingsShowWithThePageAndTheirSwitchStillMutes) {
    // These tests skip the start-up scene, so the sound objects are built by hand, before the menu
    // that is to show their canvas.
    prefabs::build_persistent_sound_objects();
    step(2);
    Menu_Handler& m = open_settings();
    ASSERT_TRUE(m.Canvas_Sound);
    EXPECT_TRUE(m.Canvas_Sound->enabled());
    // The button is not on the image itself but on its parent, so the path goes up one level.
    tf::GameObject* sw = &SoundManager::myScript->TargetImage->transform().parent()->game_object();
    ASSERT_NE(sw, nullptr);
    tf::Ref<tf::Button>(sw->get_component<tf::Button>())->press();
    EXPECT_EQ(tf::prefs().get_int(MyGamePrefs::MuteState), 0);
    m.Btn_SetHomeClick();
    // Leaves time for the page change; the sound canvas must disappear together with the settings,
    // and page 1 is the main menu.
    run_for(0.6);
    EXPECT_FALSE(m.Canvas_Sound->enabled());
    EXPECT_EQ(m.mi_PageCount, 1);
}

} // namespace
