/*
 * Defines the class's shared instance reference and registers it by name.
 */
#include "aiming/swipe_control.hpp"

tf::Ref<SwipeControl> SwipeControl::mee;

TF_REGISTER(SwipeControl) {
    r.field("mee", &SwipeControl::mee);
}
