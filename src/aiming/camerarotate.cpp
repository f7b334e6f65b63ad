/*
 * Adds up vertical mouse movement into a limited pitch and writes it to the camera's local
 * rotation, keeping the local yaw and setting roll to 0.
 */
#include "aiming/camerarotate.hpp"

#include "engine/core/mathf.hpp"
#include "engine/input/cursor.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"

void camerarotate::update() {
    tf::cursor::set_lock_state(tf::CursorLockMode::Locked);
    tf::Input& in = tf::input();
    sensitivityY = in.get_button("Fire3") ? aimSens : normalSens;
    // The stored sum is clamped, not just the output, so movement past a limit is not saved up and
    // turning back responds at once.
    rotationY = tf::mathf::clamp(rotationY + in.get_axis("Mouse Y") * sensitivityY, minimumY, maximumY);
    tf::Transform& t = transform();
    t.set_local_euler_angles({-rotationY, t.local_euler_angles().y, 0});
}

TF_REGISTER(camerarotate) {
    r.field("sensitivityY", &camerarotate::sensitivityY);
    r.field("minimumY", &camerarotate::minimumY);
    r.field("maximumY", &camerarotate::maximumY);
    r.field("rotationY", &camerarotate::rotationY);
    r.field("aimSens", &camerarotate::aimSens);
    r.field("normalSens", &camerarotate::normalSens);
}
