/*
 * Adds up horizontal mouse movement into a yaw and writes it as the body's whole local rotation,
 * so local pitch and roll are reset to 0.
 */
#include "aiming/playerrotate.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"

void playerrotate::update() {
    tf::Input& in = tf::input();
    sensitivityX = in.get_button("Fire3") ? aimSens : normalSens;
    // The sum has no limits, so the body can turn round any number of times.
    rotationX += in.get_axis("Mouse X") * sensitivityX;
    transform().set_local_euler_angles({0, rotationX, 0});
}

TF_REGISTER(playerrotate) {
    r.field("sensitivityX", &playerrotate::sensitivityX);
    r.field("aimSens", &playerrotate::aimSens);
    r.field("normalSens", &playerrotate::normalSens);
    r.field("rotationX", &playerrotate::rotationX);
}
