#pragma once
// Sound_Pref: a sound on/off button that swaps its picture; the choice lasts for the run only.
//
//   Sound              run-wide: true at the start of every run, never stored
//   start              shows Sound_On and sets the master volume to 1 when Sound, else Sound_Off, 0
//   Btn_SoundClick()   flips between the two (bound to the button)

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite.hpp"

class Sound_Pref : public tf::Component {
    TF_COMPONENT(Sound_Pref, tf::Component)
public:
    void start() override;
    /// Off when the button shows Sound_On (master 0, Sound_Off shown, Sound false), else on.
    void Btn_SoundClick();

    static bool Sound;
    tf::Ref<tf::Image> Sound_Btn;
    tf::SpriteRef Sound_On;
    tf::SpriteRef Sound_Off;
};
