/*
 * Publishes the newest instance through a static reference, registered for scripts.
 */
#include "ui_motion/fps_joy_stick.hpp"

tf::Ref<FPSJoyStick> FPSJoyStick::myScript;

void FPSJoyStick::awake() {
    myScript = this;
}

TF_REGISTER(FPSJoyStick) {
    r.field("myScript", &FPSJoyStick::myScript);
}
