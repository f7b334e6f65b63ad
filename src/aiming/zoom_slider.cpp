/*
 * Records whether the slider is being held and converts its value into the weapon's aiming field
 * of view.
 */
#include "aiming/zoom_slider.hpp"

#include "engine/ui/slider.hpp"
#include "hunt/generic_shooter.hpp"

tf::Ref<ZoomSlider> ZoomSlider::myScript;

void ZoomSlider::awake() {
    myScript = this;
}

void ZoomSlider::SliderState(bool Is_SliderState) {
    Is_AtSlider = Is_SliderState;
    genericShooter* weapon = genericShooter::myScript.get();
    if (!weapon) return;
    // Without a slider the value is 0 and aimFOV becomes 45. Value 4 with a multiplier of 3 gives
    // 33.
    const float value = MySlider ? MySlider->value() : 0;
    weapon->aimFOV = 45 - value * weapon->ZoomMiltiplier;
}

TF_REGISTER(ZoomSlider) {
    r.op("SliderState", &ZoomSlider::SliderState);
    r.field("myScript", &ZoomSlider::myScript);
    r.field("MySlider", &ZoomSlider::MySlider);
    r.field("Is_AtSlider", &ZoomSlider::Is_AtSlider);
}
