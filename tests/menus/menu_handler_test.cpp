// The menu's page machine in the real menu scene: hand-over cases, locks, transitions, the
// carousel hand-over to the gun screen.
#include "menus/menu_handler.hpp"

#include "aiming/swipe_control.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "scenes/game_scenes.hpp"
#include "state/global_variables.hpp"
#include "state/loading_manager.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Drives the menu's pages in the real menu scene, with progress and hand-over flags set before the
// menu is loaded. The page numbers are 1 main menu, 2 settings, 3 store, 4 shop, 5 themes, 6
// levels of theme one and 7 levels of theme two. Page changes are timed, so tests let time pass
// after a click before checking. The hand-over flags are static and are cleared before and after
// each test.
class MenuTest : public EngineTest {
protected:
    MenuTest() {
        Menu_Handler::Is_FromLC = Menu_Handler::Is_FromGS = Menu_Handler::Is_FromGunBack = false;
        GlobalVariables::isDailyBonusAvaliable = false;
        scenes::register_game_scenes(engine->scenes());
    }
    ~MenuTest() override {
        Menu_Handler::Is_FromLC = Menu_Handler::Is_FromGS = Menu_Handler::Is_FromGunBack = false;
    }
    /// Loads the menu and lets its start step and delayed page run.
    Menu_Handler& open_menu() {
        engine->scenes().load_scene(scenes::kMenu);
        step(2);
        run_for(0.6);
        return *Menu_Handler::_instance;
    }
    // A page counts as shown when its canvas is enabled; the active state of its object is not
    // consulted.
    static bool shown(const tf::Ref<ButtonAnims>& page) {
        return page->get_component<tf::Canvas>()->enabled();
    }
    void set(const std::string& key, int v) { tf::prefs().set_int(key, v); }
    int get(const std::string& key) { return tf::prefs().get_int(key); }
};

// With no stored progress the opening itself unlocks level 1 of theme one and leaves the key of
// theme two absent. The daily bonus lies over the main menu, so the page number stays 1.
TEST_F(MenuTest, FirstStartOpensTheMainMenuWithThemeTwoLocked) {
    GlobalVariables::isDailyBonusAvaliable = true;
    Menu_Handler& m = open_menu();
    EXPECT_EQ(get(MyGamePrefs::Unlocked_Levels), 1);
    EXPECT_FALSE(tf::prefs().has_key(MyGamePrefs::Unlocked_Levels1));
    EXPECT_EQ(m.mi_PageCount, 1);
    EXPECT_TRUE(shown(m.Canvas_Menu));
    EXPECT_TRUE(shown(m.Canvas_DB));
    m.Btn_PlayClick();
    run_for(0.6);
    EXPECT_EQ(m.mi_PageCount, 5);
    EXPECT_TRUE(m.im_Lock->enabled());
}

TEST_F(MenuTest, ThemeTwoOpensOnceThemeOneIsComplete) {
    set(MyGamePrefs::Unlocked_Levels, 15);
    Menu_Handler& m = open_menu();
    // Opening the menu creates this key once theme one has reached 15; the theme page then shows
    // no lock.
    EXPECT_EQ(get(MyGamePrefs::Unlocked_Levels1), 1);
    m.Btn_PlayClick();
    run_for(0.6);
    EXPECT_FALSE(m.im_Lock->enabled());
}

TEST_F(MenuTest, TransitionsHideThePageLeftAtATenthsAndShowTheNextAtHalfASecond) {
    Menu_Handler& m = open_menu();
    m.Btn_SettingsClick();
    // Measured from the click, the checks fall at 0.25, 0.35, 0.55 and 1.65 seconds. At 0.35 the
    // old page is gone and the new one has not come yet, so neither is shown.
    run_for(0.25);
    EXPECT_TRUE(shown(m.Canvas_Menu));
    EXPECT_FALSE(shown(m.Canvas_Settings));
    run_for(0.1);
    EXPECT_FALSE(shown(m.Canvas_Menu));
    EXPECT_FALSE(shown(m.Canvas_Settings));
    run_for(0.2);
    EXPECT_TRUE(shown(m.Canvas_Settings));
    EXPECT_EQ(m.mi_PageCount, 2);
    // The credits appear later than their page: still hidden at 0.55 seconds, active by 1.65.
    EXPECT_FALSE(m.Obj_Credits->active_self());
    run_for(1.1);
    EXPECT_TRUE(m.Obj_Credits->active_self());
}

struct HandOver {
    const char* what;
    // Picks the flag to raise: true for Is_FromLC, false for Is_FromGunBack.
    bool from_lc;
    int theme, unlocked1, unlocked2; // unlocked2 < 0: absent
    // The theme is checked as well because the opening may change it: with theme two under way, 1
    // becomes 2.
    int page, theme_after;
};

class MenuHandOverTest : public MenuTest, public ::testing::WithParamInterface<HandOver> {};

TEST_P(MenuHandOverTest, ReturningFromALevelOrTheGunScreenOpensTheAskedPage) {
    const HandOver& c = GetParam();
    set(MyGamePrefs::Selected_Theme, c.theme);
    set(MyGamePrefs::Unlocked_Levels, c.unlocked1);
    // A negative value leaves the key unwritten, which is not the same as storing 0.
    if (c.unlocked2 >= 0) set(MyGamePrefs::Unlocked_Levels1, c.unlocked2);
    (c.from_lc ? Menu_Handler::Is_FromLC : Menu_Handler::Is_FromGunBack) = true;
    Menu_Handler& m = open_menu();
    EXPECT_EQ(m.mi_PageCount, c.page);
    EXPECT_EQ(get(MyGamePrefs::Selected_Theme), c.theme_after);
    // Both flags are used up by the opening, so the next visit to the menu starts normally.
    EXPECT_FALSE(Menu_Handler::Is_FromLC);
    EXPECT_FALSE(Menu_Handler::Is_FromGunBack);
    // The level pages open on the newest unlocked card, counted from zero: 5 unlocked levels give
    // card 4, and 7 give card 6.
    if (c.page == 6 || c.page == 7) {
        const int unlocked = c.page == 6 ? c.unlocked1 : c.unlocked2;
        EXPECT_EQ(SwipeControl::mee->currentValue, unlocked - 1);
    }
}

// Theme one at 15 and theme two at 1 lead to the theme choice, but theme two at 7 leads straight
// to its levels. Theme two selected with only 5 levels unlocked in theme one falls back to the
// main menu.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuHandOverTest,
    ::testing::Values(HandOver{"theme 1 unfinished: its level page", true, 1, 5, -1, 6, 1},
                      HandOver{"theme 1 done, theme 2 fresh", false, 1, 15, 1, 5, 1},
                      HandOver{"both finished", true, 2, 16, 16, 5, 2},
                      HandOver{"theme 2 under way: its page", false, 1, 15, 7, 7, 2},
                      HandOver{"theme 2 selected early: main menu", true, 2, 5, -1, 1, 2}));

TEST_F(MenuTest, TheShopFromTheGunScreenLeadsBackThere) {
    Menu_Handler::Is_FromGS = true;
    Menu_Handler& m = open_menu();
    EXPECT_EQ(m.mi_PageCount, 4);
    // Unlike the other two flags this one outlasts the opening, since the shop's back button needs
    // it to know where to return; that press clears it.
    EXPECT_TRUE(Menu_Handler::Is_FromGS);
    m.Btn_ShopBackClick();
    EXPECT_FALSE(Menu_Handler::Is_FromGS);
    step();
    EXPECT_EQ(engine->scenes().active_scene().name(), scenes::kGunSelection);
}

TEST_F(MenuTest, TheShopFromTheStoreLeadsBackToTheStore) {
    Menu_Handler& m = open_menu();
    m.Btn_StoreClick();
    run_for(0.6);
    m.Btn_ShopClick();
    run_for(0.6);
    EXPECT_EQ(m.mi_PageCount, 4);
    // Is_FromGS is not set here, so back leads to the page the shop was opened from, the store.
    m.Btn_ShopBackClick();
    run_for(0.6);
    EXPECT_EQ(m.mi_PageCount, 3);
}

TEST_F(MenuTest, LockedThemeAndLevelsRefuseWithoutAWord) {
    set(MyGamePrefs::Unlocked_Levels, 3);
    Menu_Handler& m = open_menu();
    m.Btn_PlayClick();
    run_for(0.6);
    m.Btn_ThemeClick(2);
    run_for(0.6);
    EXPECT_EQ(m.mi_PageCount, 5);
    // Still 0, so the refused click has stored no theme.
    EXPECT_EQ(get(MyGamePrefs::Selected_Theme), 0);

    m.Btn_ThemeClick(1);
    run_for(0.6);
    EXPECT_EQ(m.mi_PageCount, 6);
    SwipeControl::mee->currentValue = 3; // level 4, locked
    // The name is static, so it is emptied first; staying empty then proves that the locked level
    // requested no scene.
    LoadingManager::SceneName.clear();
    m.Btn_LSPlayClick();
    EXPECT_FALSE(tf::prefs().has_key(MyGamePrefs::Selected_Level));
    EXPECT_TRUE(LoadingManager::SceneName.empty());
    // Card 2 is level 3, the last one unlocked, and the stored level counts from one.
    SwipeControl::mee->currentValue = 2;
    m.Btn_LSPlayClick();
    EXPECT_EQ(get(MyGamePrefs::Selected_Level), 3);
    EXPECT_EQ(LoadingManager::SceneName, scenes::kGunSelection);
}

TEST_F(MenuTest, PlayStartsTheCardShownAfterSwitchingThemes) {
    set(MyGamePrefs::Unlocked_Levels, 16);
    set(MyGamePrefs::Unlocked_Levels1, 4);
    Menu_Handler& m = open_menu();
    m.Btn_PlayClick();
    run_for(0.6);
    // Both themes' carousels take turns behind the one static SwipeControl::mee, so going back and
    // forth checks that it follows the page now shown.
    for (int theme : {1, 2, 1}) {
        m.Btn_ThemeClick(theme);
        run_for(1);
        m.Btn_BackLSClick();
        run_for(0.6);
    }
    m.Btn_ThemeClick(1);
    run_for(1);
    // A finished theme (16) still ends on its last card and plays level 15.
    EXPECT_EQ(SwipeControl::mee.get(), m.m_Theme1Levels->get_component<SwipeControl>());
    // 16 unlocked would give card 15, but the last card is 14, so the position is capped there.
    EXPECT_EQ(SwipeControl::mee->currentValue, 14);
    m.Btn_LSPlayClick();
    EXPECT_EQ(get(MyGamePrefs::Selected_Level), 15);
    EXPECT_EQ(get(MyGamePrefs::Selected_Theme), 1);
}

} // namespace
