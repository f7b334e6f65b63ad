/*
 * Publishes the newest instance through a static reference, also reachable by name.
 */
#include "ui_motion/auto_move_rotate.hpp"

tf::Ref<AutoMoveRotate> AutoMoveRotate::myScript;

void AutoMoveRotate::awake() {
    myScript = this;
}

TF_REGISTER(AutoMoveRotate) {
    r.field("myScript", &AutoMoveRotate::myScript);
}
