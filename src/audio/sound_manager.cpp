/*
 * Publishes one component as the shared way to the game's named audio sources and can silence
 * nearly all of them at once. Callers go through the static reference, which is filled in start,
 * so it cannot be relied on during an earlier awake. The sources are references held by the
 * component, and each is used without a null test.
 */
#include "audio/sound_manager.hpp"

#include "engine/scene/engine.hpp"

tf::Ref<Sound_Manager> Sound_Manager::_instance;

// Makes the operation and the fields reachable by name. The strings repeat the member spellings
// exactly, Sound_LeveFail included, so renaming a member means changing its string as well.
TF_REGISTER(Sound_Manager) {
    r.op("Stop_AllSounds", &Sound_Manager::Stop_AllSounds);
    r.field("_instance", &Sound_Manager::_instance);
    r.field("Sound_Menu", &Sound_Manager::Sound_Menu);
    r.field("Sound_LevelSel", &Sound_Manager::Sound_LevelSel);
    r.field("Sound_LeveFail", &Sound_Manager::Sound_LeveFail);
    r.field("Sound_Levelcomplete", &Sound_Manager::Sound_Levelcomplete);
    r.field("Sound_Button", &Sound_Manager::Sound_Button);
    r.field("Sound_Win", &Sound_Manager::Sound_Win);
    r.field("Sound_GunUpgrade", &Sound_Manager::Sound_GunUpgrade);
    r.field("Sound_Forest", &Sound_Manager::Sound_Forest);
    r.field("Sound_Desert", &Sound_Manager::Sound_Desert);
    r.field("Sound_BeforeFire", &Sound_Manager::Sound_BeforeFire);
    r.field("Sound_AfterFire", &Sound_Manager::Sound_AfterFire);
    r.field("Sound_DinoAttack", &Sound_Manager::Sound_DinoAttack);
    r.field("Sound_DinoWalkGrass", &Sound_Manager::Sound_DinoWalkGrass);
    r.field("Sound_DinoWalkMud", &Sound_Manager::Sound_DinoWalkMud);
    r.field("Sound_VehicleMovement", &Sound_Manager::Sound_VehicleMovement);
    r.field("Sound_Brake", &Sound_Manager::Sound_Brake);
    r.field("Sound_Carnotaurus", &Sound_Manager::Sound_Carnotaurus);
    r.field("Sound_Para", &Sound_Manager::Sound_Para);
    r.field("Sound_Steg", &Sound_Manager::Sound_Steg);
    r.field("Sound_Tric", &Sound_Manager::Sound_Tric);
    r.field("Sound_tirano", &Sound_Manager::Sound_tirano);
    r.field("Sound_Zoom", &Sound_Manager::Sound_Zoom);
    r.field("Sound_DinoHurt", &Sound_Manager::Sound_DinoHurt);
}

// A registry that starts later takes over _instance; the earlier one is not destroyed here, and
// both objects are kept across scene loads.
void Sound_Manager::start() {
    _instance = this;
    tf::GameObject::dont_destroy_on_load(game_object());
}

void Sound_Manager::Stop_AllSounds() {
    // A missing source stops the sweep where it is, like any missing scene reference.
    Sound_Menu->Stop();
    // If Sound_Forest were missing, for example, the four sources before it would already be
    // stopped, while Sound_Desert and those after it would be left as they were.
    Sound_LevelSel->Stop();
    Sound_LeveFail->Stop();
    Sound_Levelcomplete->Stop();
    Sound_Forest->Stop();
    Sound_Desert->Stop();
    Sound_GunUpgrade->Stop();
    Sound_BeforeFire->Stop();
    Sound_AfterFire->Stop();
    Sound_Win->Stop();
    Sound_DinoAttack->Stop();
    Sound_DinoWalkGrass->Stop();
    Sound_DinoWalkMud->Stop();
    Sound_VehicleMovement->Stop();
    Sound_Brake->Stop();
    Sound_Carnotaurus->Stop();
    Sound_Para->Stop();
    Sound_Steg->Stop();
    Sound_Tric->Stop();
    Sound_tirano->Stop();
    Sound_Zoom->Stop();
    // There is no list to loop over: a new source needs its own Stop line here as well as a field
    // entry in the registration.
    Sound_DinoHurt->Stop();
}
