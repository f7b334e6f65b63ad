#pragma once
// Sounds: applies the volume sliders of the newest SoundManager to the music and click sources.
//
//   myScript                         the newest instance (set when created; survives scene loads)
//   start                            Vol_Menu / Vol_Button := the authored volumes of Music_Menu
//                                    and Sound_Button
//   SetVolume_Music()                Music_Menu := Vol_Menu x music slider; Music_LC and Music_LF
//                                    := the music slider (bound to the music slider's changes)
//   SetVolume_Sound()                Sound_Button := Vol_Button x sound slider
//   PlaySound(object | path)         plays the audio source on that object
//   StopAllSounds()                  stops Music_Menu, Music_LC and Music_LF

#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/scene/component.hpp"

class Sounds : public tf::Component {
    TF_COMPONENT(Sounds, tf::Component)
public:
    void awake() override;
    void start() override;

    void SetVolume_Music();
    void SetVolume_Sound();
    /// Plays the object's audio source.
    void PlaySound(tf::GameObject* obj);
    /// The same for the object at a scene path ("Sound_Manager/Sound_Button"), for bound calls.
    void PlaySound(const std::string& path);
    void StopAllSounds();

    static tf::Ref<Sounds> myScript;
    tf::Ref<tf::AudioSource> Music_Menu;
    tf::Ref<tf::AudioSource> Music_LC;
    tf::Ref<tf::AudioSource> Music_LF;
    tf::Ref<tf::AudioSource> Sound_Button;
    float Vol_Menu = 0;
    float Vol_Button = 0;
};
