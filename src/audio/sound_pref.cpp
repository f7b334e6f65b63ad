/*
 * Switches the master volume between 0 and 1 from one button and shows the state by its picture.
 * The static flag carries the choice from one instance to the next: start reads it to set up
 * picture and volume, and a click updates all three together.
 */
#include "audio/sound_pref.hpp"

#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/core/log.hpp"

bool Sound_Pref::Sound = true;

namespace {
// Gives "null" for an unset sprite, so the two getters below can be read before the pictures are
// assigned.
std::string sprite_name(const tf::SpriteRef& s) {
    return s ? s->name : std::string("null");
}
} // namespace

TF_REGISTER(Sound_Pref) {
    r.op("Btn_SoundClick", &Sound_Pref::Btn_SoundClick);
    r.field("Sound", &Sound_Pref::Sound);
    r.field("Sound_Btn", &Sound_Pref::Sound_Btn);
    r.getter("Sound_On", [](const Sound_Pref& p) { return sprite_name(p.Sound_On); });
    r.getter("Sound_Off", [](const Sound_Pref& p) { return sprite_name(p.Sound_Off); });
}

void Sound_Pref::start() {
    if (Sound) {
        Sound_Btn->sprite = Sound_On;
        tf::AudioListener::set_volume(1);
    } else {
        Sound_Btn->sprite = Sound_Off;
        tf::AudioListener::set_volume(0);
    }
}

void Sound_Pref::Btn_SoundClick() {
    // The picture on the button decides, not the Sound flag, so start must have set it before the
    // first click.
    if (Sound_Btn->sprite == Sound_On) {
        tf::log_info("----Sound Off");
        tf::AudioListener::set_volume(0);
        Sound_Btn->sprite = Sound_Off;
        Sound = false;
    } else {
        tf::log_info("----Sound On");
        tf::AudioListener::set_volume(1);
        Sound_Btn->sprite = Sound_On;
        Sound = true;
    }
}
