#pragma once
// SoundManager: the persisted sound settings — the mute switch with its sliding knob and the
// music and sound volume sliders. (Not to be confused with Sound_Manager, the registry of sources.)
//
//   myScript                       the newest instance (set when created)
//   awake                          stores MuteState 1, MusicValue 1, SoundValue 1 when absent;
//                                  the object survives scene loads
//   start                          reads the settings, puts the knob and the master volume in
//                                  place, sets the sliders
//   update                         Text_SoundVol / Text_MusicVol := slider x 100 rounded (halves to
//                                  even) + "%"
//   on_disable                     stores the slider values
//   SwitchBtn()                    sound on <-> off: stored, knob, master volume
//   volume_percent_text(v)         the text a volume slider shows
//
// Knob: local x KnobOnX (28.1) when on, TargetPosInDir when off. In the scene "Menu" it slides
// there (0.2 s, ease-out-sine); elsewhere a switch puts it at (x, 3, 0) at once.

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

class SoundManager : public tf::Component {
    TF_COMPONENT(SoundManager, tf::Component)
public:
    /// The knob's local x in the on position.
    static constexpr float KnobOnX = 28.1f;
    /// The knob's local y when it is placed without a slide.
    static constexpr float KnobY = 3.0f;
    /// Seconds of a knob slide.
    static constexpr float KnobSlideTime = 0.2f;

    void awake() override;
    void start() override;
    void update() override;
    void on_disable() override;

    /// Toggles the sound: stores MuteState, moves the knob, sets the master volume (1 on, 0 off).
    void SwitchBtn();

    static tf::Ref<SoundManager> myScript;
    tf::Ref<tf::Text> Text_SoundVol;
    tf::Ref<tf::Text> Text_MusicVol;
    tf::Ref<tf::Slider> Slider_Sound;
    tf::Ref<tf::Slider> Slider_Music;
    tf::Ref<tf::Image> TargetImage; ///< the knob of the mute switch
    float TargetPosInDir = -28.1f;  ///< the knob's local x in the off position
    float Value_Sound = 0;
    float Value_Music = 0;
    int Is_Mute = 0; ///< the current MuteState: 1 sound on, 0 sound off

private:
    void slide_knob(float x);
    void place_knob(float x);
};

/// "<slider x 100, rounded halves to even>%": the text of a volume slider.
std::string volume_percent_text(float slider_value);
