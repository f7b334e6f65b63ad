/*
 * Runs the hunting HUD, with traffic both ways: raycastfire pushes health, names and kill popups
 * in, while the button handlers pass input out to the chosen gun and the game state. Other code
 * reaches it through _instance, set in awake. The gun is looked up again on each use, and during
 * the tutorial the buttons also obey Help_Handler's flags. Set_Text and FillImage are called by
 * name, from a timer and a tween, and are registered under those names at the end.
 */
#include "hunt/play_area_manager.hpp"

#include "audio/sound_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/help_handler.hpp"
#include "hunt/level_info.hpp"
#include "hunt/raycastfire.hpp"
#include "hunt/ui_handler.hpp"
#include "ui_motion/alpha_script.hpp"

tf::Ref<PlayAreaManager> PlayAreaManager::_instance;

namespace {

void play_click() {
    if (Sound_Manager::_instance) Sound_Manager::_instance->Sound_Button->Play();
}

const tf::TweenArgs kLinear(float time) {
    tf::TweenArgs a;
    a.time = time;
    a.ease = tf::EaseType::Linear;
    return a;
}

} // namespace

void PlayAreaManager::awake() {
    SelectedGun = GameManager::selected_gun();
    _instance = this;
}

void PlayAreaManager::start() {
    Shot_Name->set_enabled(false);
    Is_ScopeActive = false;
    Is_InfraredMode = false;
    HealthBarBG->set_enabled(false);
    Health_Bar->set_enabled(false);
    Fail_Scratch->set_enabled(false);
}

bool PlayAreaManager::tutorial() const {
    return GameManager::myScript && GameManager::myScript->tutorial_level();
}

genericShooter* PlayAreaManager::weapon() const {
    GameManager* gm = GameManager::myScript.get();
    // SelectedGun counts from 1: gun 1 is GunObj[0], and with three guns both 0 and 4 give null.
    // Callers have to check the result, which is also null when the object has no genericShooter.
    if (!gm || SelectedGun < 1 || SelectedGun > static_cast<int>(gm->GunObj.size())) return nullptr;
    tf::GameObject* gun = gm->GunObj[static_cast<size_t>(SelectedGun - 1)].get();
    return gun ? gun->get_component<genericShooter>() : nullptr;
}

void PlayAreaManager::Show_HealthBar(float _val) {
    if (_val > 0) {
        HealthBarBG->set_enabled(true);
        Health_Bar->set_enabled(true);
        DisplayName->set_enabled(true);
    } else {
        // At 0 the bar and the name stay enabled, the bar with an empty fill. Disable_HitProps is
        // what takes them away, once the aim leaves the creature.
        HealthBarBG->set_enabled(false);
    }
    Health_Bar->set_fill_amount(_val);
}

void PlayAreaManager::Disable_HitProps() {
    HealthBarBG->set_enabled(false);
    Health_Bar->set_enabled(false);
    DisplayName->set_enabled(false);
}

void PlayAreaManager::Show_ShotProp() {
    Shot_Name->set_enabled(true);
    // The text is copied from raycastfire, so the shooter must set its Shot_Name before calling
    // this, as firebullet does.
    if (raycastfire::myscript) Shot_Name->text = raycastfire::myscript->Shot_Name;
    tf::tween::move_to_y(Shot_Name->game_object(), 115, [] {
        tf::TweenArgs a = kLinear(0.8f);
        a.is_local = true;
        return a;
    }());
    if (auto* fade = Shot_Name->get_component<AlphaScript>()) fade->AlphFade();
    // The reset waits 2 s so that it lands after the 0.8 s rise; run earlier, it would fight the
    // tween over the label's position.
    invoke("Set_Text", 2.0f);
    // The recount relies on the kill having been taken off the species count before this method
    // was called.
    if (Level_Info::_instance) Level_Info::_instance->CheckCount();
}

// Undoes the rise and restores full alpha before hiding the label, so the next popup starts low
// and opaque instead of where the last one ended.
void PlayAreaManager::Set_Text() {
    Shot_Name->transform().set_local_position({0, 52.2f, 0});
    tf::Color c = Shot_Name->color;
    c.a = 1;
    Shot_Name->color = c;
    Shot_Name->set_enabled(false);
}

void PlayAreaManager::Btn_TargetClick() {
    play_click();
    if (tutorial()) {
        // In the tutorial an early press still clicks but leaves the sheet alone until the swipe
        // step is done. The first press that gets through marks the map step as done.
        if (!Help_Handler::Is_SwipeDone) return;
    }
    Is_Show = !Is_Show;
    // Sprite 0 stands for the closed sheet and 1 for the open one. With fewer than two sprites the
    // button keeps its picture, and the sheet still slides.
    if (Target_Symbol.size() >= 2) Btn_Target->sprite = Target_Symbol[Is_Show ? 1 : 0];
    tf::TweenArgs a = kLinear(0.5f);
    a.is_local = true;
    tf::tween::move_to_x(*Obj_ShowTargets, Is_Show ? 512.0f : 711.0f, a);
    if (tutorial()) Help_Handler::Is_MapDone = true;
}

void PlayAreaManager::ZoomClick() {
    Is_ScopeActive = !Is_ScopeActive;
    // The HUD's flag flips even with no weapon found; the weapon is given the same value rather
    // than toggling its own, so the two agree after a press.
    if (genericShooter* w = weapon()) w->Is_ZoomMode = Is_ScopeActive;
}

void PlayAreaManager::Btn_FireClick(bool Is_Fire) {
    if (tutorial()) {
        // Press and release are both dropped until this flag is set. Past it, any call also hides
        // the tutorial canvas; myScript needs no check there because tutorial() is true only when
        // it is set.
        if (!Help_Handler::Is_FireDone) return;
        if (genericShooter* w = weapon()) w->CheckFire(Is_Fire);
        if (GameManager::myScript->Canvas_Tuto) GameManager::myScript->Canvas_Tuto->set_active(false);
        return;
    }
    if (genericShooter* w = weapon()) w->CheckFire(Is_Fire);
}

void PlayAreaManager::Btn_PauseClick() {
    play_click();
    GameManager* gm = GameManager::myScript.get();
    if (!gm) return;
    if (tutorial() && gm->Canvas_Tuto && gm->Canvas_Tuto->active_self()) return;
    // Only a running hunt pauses: during the complete or fail wait a resume would restart play.
    if (gm->m_CurrentGameState != GameManager::GameState::InGame) return;
    gm->m_CurrentGameState = GameManager::GameState::Level_Pause;
    gm->Canvas_PlayArea->set_active(false);
    gm->Canvas_Map->set_active(false);
    if (UI_Handler* ui = UI_Handler::_instance.get())
        if (auto* canvas = ui->Canvas_Pause->get_component<tf::Canvas>()) canvas->set_enabled(true);
    // Resuming has to undo each change made here: the state, both canvases, the pause canvas and
    // the time scale.
    tf::game_time().set_time_scale(0);
}

void PlayAreaManager::Show_BloodEffect() {
    // The flag is set before the tween starts, so repeated calls cannot stack a second tween on
    // the image while it stays set.
    if (Is_BloodDone) return;
    Is_BloodDone = true;
    im_BloodEffect->set_enabled(true);
    tf::TweenArgs a = kLinear(5.0f);
    a.on_update = "FillImage";
    a.on_complete = "OnTextFadeComplete";
    // The completion call is addressed to the blood image's object, not to this one.
    a.on_complete_target = &im_BloodEffect->game_object();
    tf::tween::value_to(game_object(), im_BloodEffect->color.a, 0, a);
}

void PlayAreaManager::FillImage(float) {
    im_BloodEffect->color = tf::Color(1, 1, 0.5f, 1);
}

void PlayAreaManager::Btn_InfraredClick() {
    tf::log_info("---- Infrared");
    Is_InfraredMode = !Is_InfraredMode;
}

void PlayAreaManager::place_in_slot(int species, int slot, int count) {
    // The two indices address different arrays: species picks the label and picture to move, slot
    // picks the place they move to. For species 7 in slot 2, TotalTargetTexts[7] lands on
    // Target_Texts[2] and Main_Images[7] on TargetImages[2]. A negative index turns into a huge
    // size_t and fails the bounds checks, so nothing moves.
    const size_t s = static_cast<size_t>(species), i = static_cast<size_t>(slot);
    if (s < TotalTargetTexts.size() && TotalTargetTexts[s]) {
        TotalTargetTexts[s]->text = std::to_string(count);
        if (i < Target_Texts.size() && Target_Texts[i])
            TotalTargetTexts[s]->transform().set_position(Target_Texts[i]->transform().position());
    }
    if (s < Main_Images.size() && Main_Images[s] && i < TargetImages.size() && TargetImages[i])
        Main_Images[s]->transform().set_position(TargetImages[i]->transform().position());
}

void PlayAreaManager::show_count(int species, int count) {
    const size_t s = static_cast<size_t>(species);
    if (s < TotalTargetTexts.size() && TotalTargetTexts[s]) TotalTargetTexts[s]->text = std::to_string(count);
}

TF_REGISTER(PlayAreaManager) {
    r.op("Show_HealthBar", &PlayAreaManager::Show_HealthBar);
    r.op("Disable_HitProps", &PlayAreaManager::Disable_HitProps);
    r.op("Show_ShotProp", &PlayAreaManager::Show_ShotProp);
    r.op("Set_Text", &PlayAreaManager::Set_Text);
    r.op("Btn_TargetClick", &PlayAreaManager::Btn_TargetClick);
    r.op("ZoomClick", &PlayAreaManager::ZoomClick);
    r.op("Btn_FireClick", &PlayAreaManager::Btn_FireClick);
    r.op("Btn_PauseClick", &PlayAreaManager::Btn_PauseClick);
    r.op("Show_BloodEffect", &PlayAreaManager::Show_BloodEffect);
    r.op("FillImage", &PlayAreaManager::FillImage);
    r.op("Btn_InfraredClick", &PlayAreaManager::Btn_InfraredClick);
    r.field("_instance", &PlayAreaManager::_instance);
    r.field("Is_ScopeActive", &PlayAreaManager::Is_ScopeActive);
    r.field("SelectedGun", &PlayAreaManager::SelectedGun);
    r.field("Health_Bar", &PlayAreaManager::Health_Bar);
    r.field("HealthBarBG", &PlayAreaManager::HealthBarBG);
    r.field("DisplayName", &PlayAreaManager::DisplayName);
    r.field("Shot_Name", &PlayAreaManager::Shot_Name);
    r.field("Fail_Scratch", &PlayAreaManager::Fail_Scratch);
    r.field("Btn_Target", &PlayAreaManager::Btn_Target);
    r.field("Obj_ShowTargets", &PlayAreaManager::Obj_ShowTargets);
    r.field("im_BloodEffect", &PlayAreaManager::im_BloodEffect);
    r.field("Is_Show", &PlayAreaManager::Is_Show);
    r.field("Is_BloodDone", &PlayAreaManager::Is_BloodDone);
    r.field("Is_InfraredMode", &PlayAreaManager::Is_InfraredMode);
    r.field("Is_InfraredDone", &PlayAreaManager::Is_InfraredDone);
    r.field("Target_Texts", &PlayAreaManager::Target_Texts);
    r.field("TargetImages", &PlayAreaManager::TargetImages);
    r.field("TotalTargetTexts", &PlayAreaManager::TotalTargetTexts);
    r.field("Main_Images", &PlayAreaManager::Main_Images);
}
