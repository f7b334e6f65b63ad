// Both hunting scenes as the game builds them from their data: every level starts with its
// creatures, targets, gun rig and canvases; the tutorial canvas follows the forest intro.
#include <gtest/gtest.h>

#include <algorithm>

#include "aiming/camera_controller.hpp"
#include "aiming/camera_controlles_assaults.hpp"
#include "creatures/dinos_controller.hpp"
#include "creatures/enemy_controller_new.hpp"
#include "creatures/fight_dino_controller.hpp"
#include "creatures/obj3_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "creatures/safari_level_manager.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/level_info.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/level_data.hpp"
#include "state/my_game_prefs.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {
namespace {

// Loads each hunting scene through the saved selection of theme, level and gun, presses the hunt
// button, and compares the objects that result with the level data the scenes are built from. The
// enter helper brings the engine to a started level, and the test then reads the live objects
// through GameManager, Level_Info and lookups by path or tag. Preferences have to be written
// before the scene is loaded, and any intro has to be stepped through before the rig is checked.
class GameplaySceneTest : public EngineTest {
protected:
    GameplaySceneTest() { scenes::register_game_scenes(engine->scenes()); }

    // Must return void, because the ASSERT inside leaves the function with a plain return.
    void enter(int theme, int level, int gun) {
        prefs().set_int(MyGamePrefs::Selected_Theme, theme);
        // Each theme keeps its selected level under its own key, so writing the other key would
        // leave this theme's level unchanged.
        prefs().set_int(theme == 1 ? MyGamePrefs::Selected_Level : MyGamePrefs::Selected_Level2, level);
        prefs().set_int(MyGamePrefs::Selected_Gun, gun);
        engine->scenes().load_scene(theme == 1 ? "1_Forest_Theme" : "2_Desert_Theme");
        step(2);
        ASSERT_TRUE(GameManager::myScript);
        GameManager::myScript->Btn_HuntClick();
        step();
    }
    // A path that is not found counts as inactive, so a true result means that the object exists
    // and that it and its parents are active.
    static bool active(const char* path) {
        GameObject* go = GameObject::find(path);
        return go && go->active_in_hierarchy();
    }
};

TEST_F(GameplaySceneTest, EveryLevelStartsWithItsCreaturesTargetsAndTheChosenRig) {
    for (int theme : {1, 2}) {
        const scenes::ThemeDef data = scenes::load_theme(theme);
        for (int level = 1; level <= 15; ++level) {
            // Levels and guns are numbered from 1 but stored from 0, hence the - 1 in the lookups
            // here and below.
            const scenes::LevelDef& l = data.levels[static_cast<size_t>(level - 1)];
            // Spreads the guns over the levels: theme 1 level 1 gives 1 + 4 % 10 = 5, level 2
            // gives 8, and level 3 gives 1 + 10 % 10 = 1. As 3 and 10 share no factor, any ten
            // levels in a row use all ten guns, and the result stays within 1 to 10.
            const int gun = 1 + (level * 3 + theme) % 10;
            enter(theme, level, gun);
            const std::string what = "theme " + std::to_string(theme) + " level " + std::to_string(level);
            GameManager& gm = *GameManager::myScript;
            EXPECT_EQ(gm.Levels.size(), 15u) << what;
            EXPECT_EQ(gm.Gun_Parent.size(), 10u) << what;
            GameObject& level_go = *gm.Levels[static_cast<size_t>(level - 1)];
            EXPECT_TRUE(level_go.active_self()) << what;
            for (int other = 1; other <= 15; ++other) {
                if (other != level)
                    EXPECT_FALSE(gm.Levels[static_cast<size_t>(other - 1)]->active_self()) << what;
            }
            // Species 6 is the one that gets a Ptera_Controller; the other creatures get a
            // Dinos_Controller. With 5 creatures of which 2 are species 6, the checks below expect
            // 3 and 2.
            const auto flying = static_cast<size_t>(std::count_if(
                l.creatures.begin(), l.creatures.end(), [](const auto& c) { return c.species == 6; }));
            EXPECT_EQ(level_go.get_components_in_children<Dinos_Controller>().size(),
                      l.creatures.size() - flying)
                << what;
            EXPECT_EQ(level_go.get_components_in_children<Ptera_Controller>().size(), flying) << what;
            EXPECT_EQ(level_go.get_components_in_children<EnemyController_New>().size(), l.enemies.size())
                << what;
            // A background animal may carry either of two controllers, so only the sum of both is
            // compared with the data.
            EXPECT_EQ(level_go.get_components_in_children<FightDino_Controller>().size() +
                          level_go.get_components_in_children<Obj3_Controller>().size(),
                      l.background.size())
                << what;
            ASSERT_TRUE(Level_Info::_instance) << what;
            EXPECT_EQ(Level_Info::_instance->mi_TotalTargets, l.total_targets()) << what;
            // With an intro and no jeep, the chosen rig stays inactive until the intro has played.
            // The 640 steps make about 10.7 s at 60 Hz, just past its 10.5 s. A riding level skips
            // the wait, so its rig has to be active straight away.
            if (l.intro && !l.riding) {
                EXPECT_FALSE(gm.Gun_Parent[static_cast<size_t>(gun - 1)]->active_self()) << what;
                for (int i = 0; i < 640; ++i)
                    step(); // 10.5 s at 60 Hz and a little more
            }
            for (int g = 1; g <= 10; ++g)
                EXPECT_EQ(gm.Gun_Parent[static_cast<size_t>(g - 1)]->active_self(), g == gun)
                    << what << " gun " << g;
            EXPECT_TRUE(active("Canvas_PlayArea")) << what;
            EXPECT_TRUE(active("Canvas_Map")) << what;
            EXPECT_FALSE(active("Canvas_Objective")) << what;
            // The tutorial belongs to the first forest level alone; in the other 29 levels the
            // canvas must be inactive.
            EXPECT_EQ(active("Canvas_Tuto"), theme == 1 && level == 1) << what;
            // The chosen rig's main camera aims with the kind of camera its gun asks for, inside
            // the level's view limits; a riding level carries the rig on its jeep.
            GameObject& rig = *gm.Gun_Parent[static_cast<size_t>(gun - 1)];
            // Only the chosen rig is active at this point, so the tag should lead to that rig's
            // camera; the parent check below confirms it.
            GameObject* cam = GameObject::find_with_tag("MainCamera");
            ASSERT_TRUE(cam) << what;
            EXPECT_TRUE(cam->transform().is_child_of(rig.transform())) << what;
            const bool assault = scenes::guns()[static_cast<size_t>(gun - 1)].assault;
            // The two checks together demand exactly one kind of aiming component: the assault one
            // for an assault gun, the plain one otherwise.
            EXPECT_EQ(cam->get_component<CameraControllesAssaults>() != nullptr, assault) << what;
            EXPECT_EQ(cam->get_component<CameraController>() != nullptr, !assault) << what;
            // Fetched as AimingCamera so that the limits are compared in the same way for both
            // kinds. In the data, x is the lower limit and y the upper one, for yaw as for pitch.
            auto* aiming = cam->get_component<AimingCamera>();
            ASSERT_TRUE(aiming) << what;
            EXPECT_EQ(aiming->_minXAngle, l.player.yaw_limits.x) << what;
            EXPECT_EQ(aiming->_maxXAngle, l.player.yaw_limits.y) << what;
            EXPECT_EQ(aiming->_minYAngle, l.player.pitch_limits.x) << what;
            EXPECT_EQ(aiming->_maxYAngle, l.player.pitch_limits.y) << what;
            auto* holder = level_go.get_component<SafariLevel_Manager>();
            // The manager has to be there on riding levels and absent on the others, so a null
            // here is right when the level has no jeep.
            EXPECT_EQ(holder != nullptr, l.riding) << what;
            if (holder) {
                ASSERT_TRUE(holder->Jeep_safari) << what;
                // The rig must be a direct child of the jeep, which is what makes it move along
                // with it.
                EXPECT_EQ(rig.transform().parent(), &holder->Jeep_safari->transform()) << what;
            }
        }
    }
}

} // namespace
} // namespace tf::test
