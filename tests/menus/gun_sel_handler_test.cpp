// The gun screen in the real Gun_Selection scene: first opening, paging, buying, the video unlock,
// the way into the level.
#include "menus/gun_sel_handler.hpp"

#include "engine/platform/pref_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "menus/menu_handler.hpp"
#include "prefabs/gun_selection_prefab.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/level_data.hpp"
#include "state/loading_manager.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Plays through the gun screen in the registered game scenes by calling its button handlers
// directly, then compares what is shown with the stored preferences. Preferences that steer the
// opening have to be set before open(), which loads the start-up scene and then the gun scene.
// Positions on the screen count from zero, while the stored Selected_Gun counts from one. The
// Menu_Handler flags are static and outlive a test, so they are cleared both before and after it.
class GunScreenTest : public EngineTest {
protected:
    GunScreenTest() {
        Menu_Handler::Is_FromGS = Menu_Handler::Is_FromGunBack = false;
        scenes::register_game_scenes(engine->scenes());
    }
    ~GunScreenTest() override { Menu_Handler::Is_FromGS = Menu_Handler::Is_FromGunBack = false; }
    // The reference is to the screen of the latest load. After opening again, use the new one, as
    // the buying test does.
    GunSel_Handler& open() {
        // The persistent sound objects, as the start-up scene leaves them.
        engine->scenes().load_scene(scenes::kStartup);
        step(2);
        engine->scenes().load_scene(scenes::kGunSelection);
        step(2);
        return *GunSel_Handler::_instance;
    }
    // Ownership is stored per gun as the text "true" or "false"; gun counts from zero.
    std::string flag(int gun) { return tf::prefs().get_string(MyGamePrefs::UnlckGuns_Sniper[gun]); }
    int coins() { return tf::prefs().get_int(MyGamePrefs::TotalScore); }
    // Gives the index of the visible model, or -1 when none is visible. A second visible model
    // fails the test, and the later index is returned.
    int shown_model(const GunSel_Handler& g) {
        int shown = -1;
        for (size_t i = 0; i < g.Guns.size(); ++i)
            if (g.Guns[i]->active_self()) {
                EXPECT_EQ(shown, -1) << "two models shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

TEST_F(GunScreenTest, FirstOpeningOwnsTheTwoFreeGuns) {
    GunSel_Handler& g = open();
    EXPECT_EQ(tf::prefs().get_int(MyGamePrefs::Selected_Gun), 1);
    EXPECT_EQ(shown_model(g), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(flag(i), i < 2 ? "true" : "false") << "gun " << i;
    EXPECT_EQ(tf::prefs().get_int(GunSel_Handler::videosKey), 5);
    EXPECT_FALSE(g.Btn_Prev->active_self());
    // An owned gun shows the Select caption where the price would otherwise stand.
    EXPECT_EQ(g.Text_GunCost->text, g.Select);
}

TEST_F(GunScreenTest, OpensOnTheStoredGun) {
    // Stored 10 means index 9, the last gun, which is why the next button must be hidden.
    tf::prefs().set_int(MyGamePrefs::Selected_Gun, 10);
    GunSel_Handler& g = open();
    EXPECT_EQ(shown_model(g), 9);
    EXPECT_FALSE(g.Btn_Next->active_self());
    EXPECT_EQ(g.Text_GunName->text, scenes::guns()[9].name);
}

TEST_F(GunScreenTest, PagingShowsPriceAndButtons) {
    GunSel_Handler& g = open();
    for (int i = 0; i < 3; ++i)
        g.Btn_NextGun();
    EXPECT_EQ(shown_model(g), 3);
    EXPECT_EQ(g.Text_GunCost->text, "$ " + std::to_string(scenes::guns()[3].price));
    EXPECT_TRUE(g.Btn_Sel->active_self());
    EXPECT_TRUE(g.Btn_Prev->active_self());
    // Ten more presses from index 3 would lead to 13; the index has to stop at 9.
    for (int i = 0; i < 10; ++i)
        g.Btn_NextGun(); // the end of the list holds
    EXPECT_EQ(g.mi_Gunindex, 9);
    EXPECT_FALSE(g.Btn_Next->active_self());
    // Ends only because each press lowers the index by one; a press that did nothing would loop
    // forever.
    while (g.mi_Gunindex > 0)
        g.Btn_PrevGun();
    EXPECT_FALSE(g.Btn_Prev->active_self());
    EXPECT_EQ(g.Text_GunCost->text, g.Select);
}

TEST_F(GunScreenTest, BuyingTakesExactlyThePriceOrSendsToTheShop) {
    const int price = scenes::guns()[3].price;
    // One coin short is the closest refusal; the second half uses exactly the price, which must be
    // enough and leave 0.
    tf::prefs().set_int(MyGamePrefs::TotalScore, price - 1);
    GunSel_Handler& g = open();
    for (int i = 0; i < 3; ++i)
        g.Btn_NextGun();
    g.Btn_SelectGun();
    EXPECT_EQ(coins(), price - 1);
    EXPECT_EQ(flag(3), "false");
    EXPECT_TRUE(Menu_Handler::Is_FromGS);
    // The flag is set within the press, but the scene change takes effect only with the next
    // frame.
    step();
    EXPECT_EQ(engine->scenes().active_scene().name(), scenes::kMenu);

    // The refused purchase left this static flag set, so it is cleared before the second opening.
    Menu_Handler::Is_FromGS = false;
    tf::prefs().set_int(MyGamePrefs::TotalScore, price);
    GunSel_Handler& again = open();
    for (int i = 0; i < 3; ++i)
        again.Btn_NextGun();
    again.Btn_SelectGun();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(flag(3), "true");
    EXPECT_EQ(again.Text_GunCost->text, again.Select);
    EXPECT_EQ(again.Text_TotalCash->text, "0");
    EXPECT_EQ(engine->scenes().active_scene().name(), scenes::kGunSelection); // buying does not start
}

TEST_F(GunScreenTest, FiveVideosUnlockTheThirdGun) {
    GunSel_Handler& g = open();
    g.Btn_NextGun();
    g.Btn_NextGun();
    EXPECT_TRUE(g.Btn_Watch5Video->active_self());
    EXPECT_FALSE(g.Btn_Sel->active_self());
    EXPECT_EQ(g.Text_5Video->text, "Watch 5 Videos to\nUnlock the Gun");
    // Each call counts one video and returns how many remain, from 5 down to 1 here. The gun is
    // granted only by the fifth call below.
    for (const char* left : {"4", "3", "2", "1"})
        EXPECT_EQ(g.watchSuccess(), left);
    EXPECT_EQ(g.Text_5Video->text, "Watch 1 Videos to\nUnlock the Gun");
    EXPECT_EQ(g.watchSuccess(), "0");
    EXPECT_EQ(flag(2), "true");
    EXPECT_TRUE(g.Btn_Sel->active_self());
    EXPECT_EQ(g.Text_GunCost->text, g.Select);
}

TEST_F(GunScreenTest, SelectingAnOwnedGunStartsTheThemesLevel) {
    for (int theme : {1, 2}) {
        tf::prefs().set_int(MyGamePrefs::Selected_Theme, theme);
        // Needed in the second round: the first one stored gun 2, so the screen would open at
        // index 1 and the next press would land on the video gun, which is not owned.
        tf::prefs().set_int(MyGamePrefs::Selected_Gun, 1);
        GunSel_Handler& g = open();
        g.Btn_NextGun();
        g.Btn_SelectGun();
        EXPECT_EQ(tf::prefs().get_int(MyGamePrefs::Selected_Gun), 2);
        // Only the requested scene name is checked; the level itself is not loaded here.
        EXPECT_EQ(LoadingManager::SceneName, theme == 1 ? "1_Forest_Theme" : "2_Desert_Theme");
    }
}

TEST_F(GunScreenTest, BackReturnsToTheMenuThroughLoading) {
    GunSel_Handler& g = open();
    g.Btn_BackClick();
    EXPECT_TRUE(Menu_Handler::Is_FromGunBack);
    EXPECT_EQ(LoadingManager::SceneName, scenes::kMenu);
}

} // namespace
