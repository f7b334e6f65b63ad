/*
 * Publishes the newest instance and a flag that other code can set by name.
 */
#include "ui_motion/fire_started.hpp"

tf::Ref<FireStarted> FireStarted::myScript;

void FireStarted::awake() {
    myScript = this;
}

TF_REGISTER(FireStarted) {
    r.field("myScript", &FireStarted::myScript);
    r.field("Is_FireStarted", &FireStarted::Is_FireStarted);
}
