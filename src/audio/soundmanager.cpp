/*
 * Keeps the sound switch and the two volume sliders in step with the stored preferences. Is_Mute
 * reads the other way round from its name: nonzero means sound is on, with master volume 1 and the
 * knob at KnobOnX, and 0 means silence. awake creates the preference keys, start loads them into
 * the controls, and update only refreshes the percentage texts. The switch is stored at each
 * click, the slider values when the component is disabled.
 */
#include "audio/soundmanager.hpp"

#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/tween/tween.hpp"
#include "state/my_game_prefs.hpp"
#include "state/progress_rules.hpp"
#include "state/scene_names.hpp"

tf::Ref<SoundManager> SoundManager::myScript;

TF_REGISTER(SoundManager) {
    r.op("SwitchBtn", &SoundManager::SwitchBtn);
    r.field("myScript", &SoundManager::myScript);
    r.field("Text_SoundVol", &SoundManager::Text_SoundVol);
    r.field("Text_MusicVol", &SoundManager::Text_MusicVol);
    r.field("Slider_Sound", &SoundManager::Slider_Sound);
    r.field("Slider_Music", &SoundManager::Slider_Music);
    r.field("TargetImage", &SoundManager::TargetImage);
    r.field("TargetPosInDir", &SoundManager::TargetPosInDir);
    r.field("Value_Sound", &SoundManager::Value_Sound);
    r.field("Value_Music", &SoundManager::Value_Music);
    r.field("Is_Mute", &SoundManager::Is_Mute);
}

// A slider value of 0.756 becomes 75.6, is rounded to 76 and shown as "76%".
std::string volume_percent_text(float slider_value) {
    return std::to_string(tf::mathf::round_to_int(slider_value * 100.0f)) + "%";
}

void SoundManager::awake() {
    myScript = this;
    // Must come before start, which reads these keys.
    progress_rules::create_sound_keys();
    tf::GameObject::dont_destroy_on_load(game_object());
}

void SoundManager::start() {
    tf::PrefStore& prefs = tf::prefs();
    Is_Mute = prefs.get_int(MyGamePrefs::MuteState);
    Value_Sound = prefs.get_float(MyGamePrefs::SoundValue);
    Value_Music = prefs.get_float(MyGamePrefs::MusicValue);
    tf::log_info(" Sound : {}", Value_Sound);
    // At start the knob slides in every scene.
    if (Is_Mute != 0) {
        slide_knob(KnobOnX);
        tf::AudioListener::set_volume(1);
    } else {
        slide_knob(TargetPosInDir);
        tf::AudioListener::set_volume(0);
    }
    // The sliders take the stored values, but the master volume set above depends on the switch
    // alone.
    Slider_Sound->set_value(Value_Sound);
    Slider_Music->set_value(Value_Music);
}

// The texts are rebuilt from the sliders each frame, so no change callback is needed.
void SoundManager::update() {
    Text_SoundVol->text = volume_percent_text(Slider_Sound->value());
    Text_MusicVol->text = volume_percent_text(Slider_Music->value());
}

// Saves what the sliders show at this moment. Value_Sound and Value_Music are not used, as they
// still hold what start loaded.
void SoundManager::on_disable() {
    tf::PrefStore& prefs = tf::prefs();
    prefs.set_float(MyGamePrefs::MusicValue, Slider_Music->value());
    prefs.set_float(MyGamePrefs::SoundValue, Slider_Sound->value());
}

void SoundManager::SwitchBtn() {
    tf::PrefStore& prefs = tf::prefs();
    const bool in_menu = tf::scene_manager().active_scene().name() == scenes::kMenu;
    // Is_Mute of 1 means sound is on now, so this click turns it off: 0 is stored, the knob goes
    // to TargetPosInDir and the volume to 0. From 0 it goes the other way.
    const bool turning_off = Is_Mute != 0;
    Is_Mute = turning_off ? 0 : 1;
    prefs.set_int(MyGamePrefs::MuteState, Is_Mute);
    const float x = turning_off ? TargetPosInDir : KnobOnX;
    if (in_menu)
        slide_knob(x);
    else
        place_knob(x);
    tf::AudioListener::set_volume(turning_off ? 0.0f : 1.0f);
    tf::log_info("Mute : {}", prefs.get_int(MyGamePrefs::MuteState));
}

// Animates local x over KnobSlideTime with no delay. start uses it in any scene, SwitchBtn only in
// the menu.
void SoundManager::slide_knob(float x) {
    tf::TweenArgs args;
    args.time = KnobSlideTime;
    args.delay = 0;
    args.ease = tf::EaseType::OutSine;
    args.is_local = true;
    tf::tween::move_to_x(TargetImage->game_object(), x, args);
}

// Moves the knob at once. The whole local position is written, so y becomes KnobY and z becomes 0,
// whereas the slide is given only an x.
void SoundManager::place_knob(float x) {
    TargetImage->transform().set_local_position({x, KnobY, 0});
}
