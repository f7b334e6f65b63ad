#pragma once
// ZoomSlider: the HUD's 0..10 zoom slider. Its press and release tell the aiming cameras that a
// finger rests on it, and set the weapon's scope field of view from its value. The weapon reads
// the value every frame for the hip / scope switch (genericShooter::slider_value, 0 without one).
//
//   creation            myScript
//   SliderState(b)      Is_AtSlider := b; the weapon's aimFOV := 45 - value x ZoomMiltiplier

#include "engine/scene/component.hpp"

namespace tf {
class Slider;
}

class ZoomSlider : public tf::Component {
    TF_COMPONENT(ZoomSlider, tf::Component)
public:
    void awake() override;

    void SliderState(bool Is_SliderState);

    static tf::Ref<ZoomSlider> myScript;

    tf::Ref<tf::Slider> MySlider;
    bool Is_AtSlider = false; ///< a finger is on the slider (between its press and release)
};
