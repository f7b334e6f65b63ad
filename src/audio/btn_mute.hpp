#pragma once
// BtnMute: a knob-only switch; it moves its knob and changes neither the volume nor the settings.
//
//   myScript      the newest instance (set when created)
//   SwitchBtn()   Is_Mute on -> off: knob to local x 28.1; off -> on: knob to TargetPosInDir
//                 (a 0.2 s ease-out-sine slide either way)
//   Direction     kept with the switch; the motion does not use it

#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"

class BtnMute : public tf::Component {
    TF_COMPONENT(BtnMute, tf::Component)
public:
    enum class MyNewEnum { x = 0, y = 1 };

    void awake() override;
    void SwitchBtn();

    static tf::Ref<BtnMute> myScript;
    tf::Ref<tf::Image> TargetImage;
    float TargetPosInDir = -28.1f;
    MyNewEnum Direction = MyNewEnum::x;
    bool Is_Mute = false;
};

TF_ENUM_NAMES(BtnMute::MyNewEnum, "x", "y");
