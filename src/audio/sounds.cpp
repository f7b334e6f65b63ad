/*
 * Scales the music and button sources by the sliders of the newest SoundManager. Each volume is
 * worked out from the base captured in start, not from the last result, so repeated slider changes
 * do not compound. SetVolume_Music and SetVolume_Sound need start to have run and a SoundManager
 * with its sliders to exist.
 */
#include "audio/sounds.hpp"

#include "audio/soundmanager.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"

tf::Ref<Sounds> Sounds::myScript;

TF_REGISTER(Sounds) {
    r.op("SetVolume_Music", &Sounds::SetVolume_Music);
    r.op("SetVolume_Sound", &Sounds::SetVolume_Sound);
    // The cast picks the path overload, since the bare name is ambiguous.
    r.op("PlaySound", static_cast<void (Sounds::*)(const std::string&)>(&Sounds::PlaySound));
    r.op("StopAllSounds", &Sounds::StopAllSounds);
    r.field("myScript", &Sounds::myScript);
    r.field("Music_Menu", &Sounds::Music_Menu);
    r.field("Music_LC", &Sounds::Music_LC);
    r.field("Music_LF", &Sounds::Music_LF);
    r.field("Sound_Button", &Sounds::Sound_Button);
    r.field("Vol_Menu", &Sounds::Vol_Menu);
    r.field("Vol_Button", &Sounds::Vol_Button);
}

void Sounds::awake() {
    myScript = this;
    tf::GameObject::dont_destroy_on_load(game_object());
}

void Sounds::start() {
    Vol_Menu = Music_Menu->volume();
    Vol_Button = Sound_Button->volume();
}

void Sounds::SetVolume_Music() {
    // With Vol_Menu 0.5 and the slider at 0.4, Music_Menu gets 0.5 / 100 * 40 = 0.2, while the
    // other two sources get 0.4 directly.
    const float music = SoundManager::myScript->Slider_Music->value();
    // The authored volume scaled by the slider in percent, as the settings page shows it.
    Music_Menu->set_volume(Vol_Menu / 100.0f * (music * 100.0f));
    Music_LC->set_volume(music);
    Music_LF->set_volume(music);
}

void Sounds::SetVolume_Sound() {
    const float sound = SoundManager::myScript->Slider_Sound->value();
    Sound_Button->set_volume(Vol_Button / 100.0f * (sound * 100.0f));
}

// Expects an object that carries an audio source.
void Sounds::PlaySound(tf::GameObject* obj) {
    tf::Ref<tf::AudioSource> source = obj ? obj->get_component<tf::AudioSource>() : nullptr;
    source->Play();
}

void Sounds::PlaySound(const std::string& path) {
    tf::GameObject* obj = tf::object_by_path(path);
    // A path that finds nothing is reported and nothing plays.
    if (!obj) {
        tf::report_bad_data("Sounds.PlaySound", "no object at \"" + path + "\"");
        return;
    }
    PlaySound(obj);
}

void Sounds::StopAllSounds() {
    Music_Menu->Stop();
    Music_LC->Stop();
    Music_LF->Stop();
}
