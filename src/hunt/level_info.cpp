/*
 * Keeps a level's remaining targets and reacts when they run out. The fourteen count fields are
 * the source: start sums them into mi_TotalTargets and copies them to Count_TempTargetCount, from
 * which PushTargets fills the sheet, so they must be set before start. CheckCount and CheckTargets
 * read the current numbers without lowering them, so they belong after a kill has been counted.
 * One species index ties together the fields, the names and the HUD calls.
 */
#include "hunt/level_info.hpp"

#include "aiming/aiming_camera.hpp"
#include "audio/sound_manager.hpp"
#include "creatures/dinos_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/play_area_manager.hpp"
#include "hunt/ui_handler.hpp"

// The order must match the pointer table in species_count, or a name would stand beside another
// species' count.
const std::array<const char*, Level_Info::SpeciesCount> Level_Info::kSpeciesNames = {
    "Ankylosaurus", "Brachiosaurus", "Compsognathus",   "Dilophosaurus",     "Dimetrodon",
    "Oviraptor",    "Pterosaur",     "Raptors",         "Tyrannosaurus Rex", "Spinosaurus",
    "Stegosaurus",  "Triceratops",   "Parasaurolophus", "Carnotaurus"};

tf::Ref<Level_Info> Level_Info::_instance;

// Returns a reference to the field, so a caller can change the count through it. The index is used
// as given and must lie in 0 to 13.
int& Level_Info::species_count(int index) {
    int* counts[SpeciesCount] = {&mi_Anky, &mi_Brach, &mi_Comp, &mi_Dilo,       &mi_Dime,
                                 &mi_Ovi,  &mi_Ptera, &mi_Rap,  &mi_Rex,        &mi_Spino,
                                 &mi_Steg, &mi_Tric,  &mi_Para, &mi_Carnotaurus};
    return *counts[index];
}

void Level_Info::start() {
    _instance = this;
    mi_TotalTargets = 0;
    for (int s = 0; s < SpeciesCount; ++s)
        mi_TotalTargets += species_count(s);
    // Zero marks a free slot, and PushTargets stops at a slot that is not zero, so the slots are
    // cleared before it is called.
    Count_Target.assign(Slots, 0);
    Count_TempTargetCount.resize(SpeciesCount);
    for (int s = 0; s < SpeciesCount; ++s)
        Count_TempTargetCount[static_cast<size_t>(s)] = species_count(s);
    TargetNames.assign(kSpeciesNames.begin(), kSpeciesNames.end());
    PushTargets(1, 0);
}

// ValueI is a slot counted from 1, ValueJ a species index counted from 0. With 3 at species 2, 2
// at species 7 and zeros elsewhere, PushTargets(1, 0) skips to species 2 and writes 3 to the first
// slot, continues from species 3, writes 2 to the second slot for species 7, then runs out of
// species and returns.
void Level_Info::PushTargets(int ValueI, int ValueJ) {
    PlayAreaManager* hud = PlayAreaManager::_instance.get();
    int i = ValueI;
    int j = ValueJ;
    while (j < SpeciesCount && i >= 1 && i <= Slots) {
        int s = j;
        while (s < SpeciesCount && Count_TempTargetCount[static_cast<size_t>(s)] == 0)
            ++s;
        // Stops when no species is left or the slot is taken. Repeating PushTargets(1, 0) after
        // the first slot was filled therefore changes nothing.
        if (s >= SpeciesCount || Count_Target[static_cast<size_t>(i - 1)] != 0) return;
        const int count = Count_TempTargetCount[static_cast<size_t>(s)];
        Count_Target[static_cast<size_t>(i - 1)] = count;
        if (hud) hud->place_in_slot(s, i - 1, count);
        if (i == Slots) return;
        j = s + 1;
        ++i;
    }
}

void Level_Info::CheckCount() {
    PlayAreaManager* hud = PlayAreaManager::_instance.get();
    for (int s = 0; s < SpeciesCount; ++s) {
        // Only the working copy and the label are clamped: a field at -1 shows 0 but keeps its -1.
        const int v = species_count(s) < 1 ? 0 : species_count(s);
        Count_TempTargetCount[static_cast<size_t>(s)] = v;
        if (hud) hud->show_count(s, v);
    }
}

// Each call moves every living controller on by one more Next_Behaviour, so repeated calls are not
// neutral. Empty entries in Targets are skipped.
void Level_Info::CheckBehaviour() {
    Is_AlertDinos = true;
    for (const tf::Ref<tf::GameObject>& t : Targets)
        if (t)
            if (auto* dino = t->get_component<Dinos_Controller>()) dino->Next_Behaviour();
}

void Level_Info::CheckTargets() {
    // Returns early while targets remain, so it can be called after each kill.
    if (mi_TotalTargets > 0) return;
    mi_TotalTargets = 0;
    if (tf::Camera* main = tf::Camera::main()) {
        // Sniper rigs aim with CameraController, assault rigs with CameraControllesAssaults.
        if (auto* aim = main->get_component<AimingCamera>()) aim->set_enabled(false);
    }
    GameManager* gm = GameManager::myScript.get();
    if (!gm) return;
    // Selected_Gun counts from 1, so gun 1 uses WeaponCams[0]. A value of 0 or one beyond the list
    // leaves the weapon cameras alone.
    const int gun = gm->Selected_Gun;
    if (gun >= 1 && gun <= static_cast<int>(gm->WeaponCams.size()))
        if (tf::GameObject* cam_go = gm->WeaponCams[static_cast<size_t>(gun - 1)].get())
            if (auto* cam = cam_go->get_component<tf::Camera>()) cam->set_enabled(false);
    // Tested after the cameras are stopped, so they go off even in a level that has already ended,
    // but such a level keeps its state and gets no win sound or second panel. The test must
    // precede the state change below, which itself marks an end.
    if (gm->level_ended()) return;
    gm->m_CurrentGameState = GameManager::GameState::Level_Complete;
    if (Sound_Manager::_instance) Sound_Manager::_instance->Sound_Win->Play();
    invoke("Call_LC", 3.0f);
}

void Level_Info::Call_LC() {
    if (UI_Handler::_instance) UI_Handler::_instance->Call_LevelComplete();
}

// The tag is searched once and the result shared by all targets, so the player object must exist
// before this is called.
void Level_Info::Find_Palyer() {
    tf::GameObject* player = tf::GameObject::find_with_tag("Player");
    for (const tf::Ref<tf::GameObject>& t : Targets)
        if (t)
            if (auto* dino = t->get_component<Dinos_Controller>()) dino->Player = player;
}

TF_REGISTER(Level_Info) {
    r.op("PushTargets", &Level_Info::PushTargets);
    r.op("CheckCount", &Level_Info::CheckCount);
    r.op("CheckBehaviour", &Level_Info::CheckBehaviour);
    r.op("CheckTargets", &Level_Info::CheckTargets);
    r.op("Call_LC", &Level_Info::Call_LC);
    r.op("Find_Palyer", &Level_Info::Find_Palyer);
    r.field("_instance", &Level_Info::_instance);
    r.field("Targets", &Level_Info::Targets);
    r.field("mi_Anky", &Level_Info::mi_Anky);
    r.field("mi_Brach", &Level_Info::mi_Brach);
    r.field("mi_Comp", &Level_Info::mi_Comp);
    r.field("mi_Dilo", &Level_Info::mi_Dilo);
    r.field("mi_Dime", &Level_Info::mi_Dime);
    r.field("mi_Ovi", &Level_Info::mi_Ovi);
    r.field("mi_Ptera", &Level_Info::mi_Ptera);
    r.field("mi_Rap", &Level_Info::mi_Rap);
    r.field("mi_Rex", &Level_Info::mi_Rex);
    r.field("mi_Spino", &Level_Info::mi_Spino);
    r.field("mi_Steg", &Level_Info::mi_Steg);
    r.field("mi_Tric", &Level_Info::mi_Tric);
    r.field("mi_Para", &Level_Info::mi_Para);
    r.field("mi_Carnotaurus", &Level_Info::mi_Carnotaurus);
    r.field("Is_Safari", &Level_Info::Is_Safari);
    r.field("mi_TotalTargets", &Level_Info::mi_TotalTargets);
    r.field("Is_AlertDinos", &Level_Info::Is_AlertDinos);
    r.field("Pos_Vehicle", &Level_Info::Pos_Vehicle);
    r.field("Vehicle_Root", &Level_Info::Vehicle_Root);
    r.field("Count_Target", &Level_Info::Count_Target);
    r.field("Count_TempTargetCount", &Level_Info::Count_TempTargetCount);
    r.field("TargetNames", &Level_Info::TargetNames);
}
