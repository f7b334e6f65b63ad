/*
 * Stores the chosen theme and level number in the prefs, then asks for that theme's scene; the
 * prefs are written first so that they are in place when the request goes out.
 */
#include "menus/level_sel_handler.hpp"

#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "state/my_game_prefs.hpp"
#include "state/scene_requests.hpp"

tf::Ref<LevelSel_Handler> LevelSel_Handler::_instance;

void LevelSel_Handler::start() {
    _instance = this;
    tf::PrefStore& prefs = tf::prefs();
    if (!prefs.has_key(MyGamePrefs::Unlocked_Levels)) prefs.set_int(MyGamePrefs::Unlocked_Levels, 1);
    // Read after the default is stored, so a first run gets 1 here.
    mi_UnlockedLevels = prefs.get_int(MyGamePrefs::Unlocked_Levels);
}

void LevelSel_Handler::Btn_1LevelClick(int num) {
    tf::prefs().set_int(MyGamePrefs::Selected_Theme, 1);
    tf::prefs().set_int(MyGamePrefs::Selected_Level, num);
    request_scene_via_loading("1_Forest_Theme");
}

// Theme 2 has its own level key, so a choice here leaves theme 1's Selected_Level as it was.
void LevelSel_Handler::Btn_2LevelClick(int num) {
    tf::prefs().set_int(MyGamePrefs::Selected_Theme, 2);
    tf::prefs().set_int(MyGamePrefs::Selected_Level2, num);
    request_scene_via_loading("2_Desert_Theme");
}

TF_REGISTER(LevelSel_Handler) {
    r.op("Btn_1LevelClick", &LevelSel_Handler::Btn_1LevelClick);
    r.op("Btn_2LevelClick", &LevelSel_Handler::Btn_2LevelClick);
    r.field("_instance", &LevelSel_Handler::_instance);
    r.field("mi_UnlockedLevels", &LevelSel_Handler::mi_UnlockedLevels);
}
