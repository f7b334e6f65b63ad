/*
 * Prepares a hunting level in two stages and puts the chosen gun in it. Creation clamps the saved
 * theme, level and gun to what the scene holds and opens the objective panel; the hunt button then
 * closes that panel and switches on the level and its canvases. Selected_Level and Selected_Gun
 * link the stages: later steps use them as array numbers, so awake() has to run first. An intro
 * level finishes through two delayed calls, one for the vehicle and a later one for the gun and
 * play canvas.
 */
#include "hunt/game_manager.hpp"

#include <algorithm>

#include "audio/sound_manager.hpp"
#include "creatures/safari_level_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/kit/mini_map.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "hunt/level_info.hpp"
#include "hunt/level_objective_manager.hpp"
#include "services/ads_manager.hpp"
#include "state/my_game_prefs.hpp"
#include "ui_motion/type_writer_cs.hpp"

TF_ENUM_NAMES(GameManager::GameState, "InGame", "Level_Complete", "Level_Fail", "Level_Pause", "Level_Exit");

tf::Ref<GameManager> GameManager::myScript;

namespace {

// A stored number outside what the scene has (an edited or damaged save) plays the nearest one.
int corrected(const char* what, int stored, int lo, int hi) {
    // An empty list gives the range 1..0, for which std::clamp is undefined, so the stored number
    // passes through unchanged. With ten levels a stored 12 becomes 10 and a stored 0 becomes 1.
    if (hi < lo) return stored;
    const int v = std::clamp(stored, lo, hi);
    if (v != stored) tf::log_warn("stored {} {} is outside {}..{}; playing {}", what, stored, lo, hi, v);
    return v;
}

// Takes a number counted from 1, so 1 reads element 0. A number of 0 or one past the end throws
// std::out_of_range from vector::at rather than reading outside the list.
template <class T> T& at(std::vector<T>& v, int number) {
    return v.at(static_cast<size_t>(number - 1));
}

} // namespace

int GameManager::selected_gun() {
    if (myScript) return myScript->Selected_Gun;
    // Without a live GameManager the number of guns is unknown, so just the lower bound holds: a
    // stored 0 becomes 1, while a stored 9 stays 9.
    return std::max(1, tf::prefs().get_int(MyGamePrefs::Selected_Gun));
}

void GameManager::awake() {
    myScript = this;
    tf::PrefStore& prefs = tf::prefs();
    // The theme comes first because it picks the key under which the level is stored; each of the
    // two themes keeps its own level number.
    _selectedTheme = corrected("theme", prefs.get_int(MyGamePrefs::Selected_Theme), 1, 2);
    const std::string& level_key =
        _selectedTheme == 1 ? MyGamePrefs::Selected_Level : MyGamePrefs::Selected_Level2;
    Selected_Level = corrected("level", prefs.get_int(level_key), 1, static_cast<int>(Levels.size()));
    // Needs _selectedTheme, as the panel call below needs Selected_Level, so both follow the
    // clamping above.
    play_ambience(0.3f);
    Enable_LevelObjective();
    m_CurrentGameState = GameState::InGame;
    Selected_Gun =
        corrected("gun", prefs.get_int(MyGamePrefs::Selected_Gun), 1, static_cast<int>(Gun_Parent.size()));
}

void GameManager::start() {
    Canvas_PlayArea->set_active(false);
    Canvas_Map->set_active(false);
    if (tutorial_level() && Canvas_Tuto) Canvas_Tuto->set_active(false);
}

void GameManager::play_ambience(float volume) {
    Sound_Manager* s = Sound_Manager::_instance.get();
    if (!s) return;
    tf::AudioSource& ambience = _selectedTheme == 1 ? *s->Sound_Forest : *s->Sound_Desert;
    ambience.Play();
    ambience.set_volume(volume);
}

tf::GameObject& GameManager::level_object() const {
    return *Levels.at(static_cast<size_t>(Selected_Level - 1));
}

void GameManager::Enable_LevelObjective() {
    tf::GameObject& panel = *at(Level_Objectives, Selected_Level);
    panel.set_active(true);
    auto* objective = panel.get_component<LevelObjective_Manager>();
    // A panel without a LevelObjective_Manager types an empty text. Word has to be set before
    // StartTyping() is called.
    TypeWriter_CS::myScript->Word = objective ? objective->Objective_Text : std::string();
    TypeWriter_CS::myScript->StartTyping();
}

void GameManager::Btn_HuntClick() {
    // Stopping the sounds comes first: Enable_Level() starts the theme ambience again, and the
    // reverse order would silence it.
    if (Sound_Manager::_instance) Sound_Manager::_instance->Stop_AllSounds();
    if (LevelObjective_Manager::_instance && LevelObjective_Manager::_instance->Is_SafariLevel) {
        Enable_Level();
        // Enable_Safari() reads Level_Info::_instance without a null check, so it runs just after
        // the level object is switched on instead of inside this call.
        invoke("Enable_Safari", 0.001f);
        Disable_LevelObjective();
    } else {
        Disable_LevelObjective();
        Enable_Level();
    }
}

// Switches on the level and the gun rig, then copies the marker's position and rotation to the
// rig. Selected_Level picks both level and marker, so the two lists must keep the same order.
void GameManager::place_gun() {
    level_object().set_active(true);
    tf::GameObject& rig = *at(Gun_Parent, Selected_Gun);
    rig.set_active(true);
    const tf::Transform& marker = at(Player_Pos, Selected_Level)->transform();
    rig.transform().set_position(marker.position());
    rig.transform().set_rotation(marker.rotation());
}

// Points the minimaps at the player's camera. Both callers run it after the gun rig is on and
// placed; with no tagged object or no camera below it, the maps keep their current target.
void GameManager::find_player() {
    _obj = tf::GameObject::find_with_tag("Player");
    if (!_obj) return;
    tf::Camera* cam = nullptr;
    for (tf::Camera* c : _obj->get_components_in_children<tf::Camera>()) {
        // The first camera found is enough, and the loop also copes with an empty result.
        cam = c;
        break;
    }
    if (!cam) return;
    for (tf::MiniMap* map : tf::GameObject::find_objects_of_type<tf::MiniMap>())
        map->set_player(&cam->transform());
}

void GameManager::Enable_Level() {
    if (_selectedTheme == 1 || _selectedTheme == 2) play_ambience(0.5f);
    LevelObjective_Manager* panel = LevelObjective_Manager::_instance.get();
    // The riding flag is tested before the intro flag, so a level with both set gets its gun at
    // once, on the jeep.
    if (panel && panel->Is_SafariMovement) {
        place_gun();
        // The player rides the level's jeep.
        if (auto* holder = level_object().get_component<SafariLevel_Manager>(); holder && holder->Jeep_safari)
            at(Gun_Parent, Selected_Gun)->transform().set_parent(&holder->Jeep_safari->transform());
    } else if (panel && panel->Is_SafariLevel) {
        level_object().set_active(true);
        invoke("Call_PlayAreaCanvas", 10.5f);
        Canvas_Map->set_active(true);
        // Leaves before the play canvas, the player search and the scope picture, since there is
        // no placed gun yet; Call_PlayAreaCanvas() does these steps later.
        return;
    } else {
        place_gun();
    }
    Canvas_PlayArea->set_active(true);
    Canvas_Map->set_active(true);
    find_player();
    Check_ScopeTexture();
}

// Second half of an intro level. The level is already on, so only the rig is placed here, and
// find_player() has to wait until that is done.
void GameManager::Call_PlayAreaCanvas() {
    tf::GameObject& rig = *at(Gun_Parent, Selected_Gun);
    rig.set_active(true);
    const tf::Transform& marker = at(Player_Pos, Selected_Level)->transform();
    rig.transform().set_position(marker.position());
    rig.transform().set_rotation(marker.rotation());
    Canvas_PlayArea->set_active(true);
    if (tutorial_level() && Canvas_Tuto) Canvas_Tuto->set_active(true);
    find_player();
    if (Level_Info::_instance) Level_Info::_instance->Find_Palyer();
    Check_ScopeTexture();
}

// Needs a live Level_Info with Pos_Vehicle set. Every spline controller under the vehicle receives
// the same route root.
void GameManager::Enable_Safari() {
    Safari_Vehicle->set_active(true);
    Level_Info& level = *Level_Info::_instance;
    const tf::Transform& start = level.Pos_Vehicle->transform();
    Safari_Vehicle->transform().set_position(start.position());
    Safari_Vehicle->transform().set_rotation(start.rotation());
    for (tf::SplineController* route : Safari_Vehicle->get_components_in_children<tf::SplineController>())
        route->set_route_root(level.Vehicle_Root.get());
}

void GameManager::Disable_LevelObjective() {
    Canvas_Objective->set_active(false);
    // Selected_Level must not have changed since the panel was opened, or a different panel would
    // be switched off and the open one left showing.
    at(Level_Objectives, Selected_Level)->set_active(false);
}

void GameManager::Check_ScopeTexture() {
    if (!Main_Scope) return;
    auto* image = Main_Scope->get_component<tf::Image>();
    // The picture list may be shorter than the gun list: gun 4 with three pictures leaves the
    // present sprite alone.
    if (image && Selected_Gun >= 1 && Selected_Gun <= static_cast<int>(ScopeTextures.size()))
        image->sprite = ScopeTextures[static_cast<size_t>(Selected_Gun - 1)];
}

// Enable_Safari and Call_PlayAreaCanvas are also started by name through invoke(), so a rename has
// to change those strings as well.
TF_REGISTER(GameManager) {
    r.op("Enable_LevelObjective", &GameManager::Enable_LevelObjective);
    r.op("Btn_HuntClick", &GameManager::Btn_HuntClick);
    r.op("Enable_Level", &GameManager::Enable_Level);
    r.op("Enable_Safari", &GameManager::Enable_Safari);
    r.op("Disable_LevelObjective", &GameManager::Disable_LevelObjective);
    r.op("Call_PlayAreaCanvas", &GameManager::Call_PlayAreaCanvas);
    r.op("Check_ScopeTexture", &GameManager::Check_ScopeTexture);
    r.field("myScript", &GameManager::myScript);
    r.field("m_CurrentGameState", &GameManager::m_CurrentGameState);
    r.field("Is_Test", &GameManager::Is_Test);
    r.field("GunObj", &GameManager::GunObj);
    r.field("Gun_Parent", &GameManager::Gun_Parent);
    r.field("WeaponCams", &GameManager::WeaponCams);
    r.field("Level_Objectives", &GameManager::Level_Objectives);
    r.field("Levels", &GameManager::Levels);
    r.field("Player_Pos", &GameManager::Player_Pos);
    r.field("Level_Time", &GameManager::Level_Time);
    r.field("Level_Reward", &GameManager::Level_Reward);
    r.field("Selected_Gun", &GameManager::Selected_Gun);
    r.field("Selected_Level", &GameManager::Selected_Level);
    r.field("Text_Objective", &GameManager::Text_Objective);
    r.field("Canvas_Objective", &GameManager::Canvas_Objective);
    r.field("Canvas_PlayArea", &GameManager::Canvas_PlayArea);
    r.field("Canvas_Tuto", &GameManager::Canvas_Tuto);
    r.field("Safari_Vehicle", &GameManager::Safari_Vehicle);
    r.field("_selectedTheme", &GameManager::_selectedTheme);
    r.field("Main_Scope", &GameManager::Main_Scope);
    r.field("Canvas_Map", &GameManager::Canvas_Map);
    r.field("_obj", &GameManager::_obj);
}
