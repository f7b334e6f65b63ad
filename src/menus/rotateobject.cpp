/*
 * Turns its object a little every frame, with the speed and axis exposed as registered fields
 * under their own names.
 */
#include "menus/rotateobject.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

TF_ENUM_NAMES(Rotateobject::RotateTo, "RotateInX", "RotateInY", "RotateInZ");

void Rotateobject::update() {
    // Scaling by frame time keeps the rate independent of frame rate: speed 90 over 0.02 s gives
    // 1.8 degrees.
    const float step = speed * tf::game_time().delta_time();
    tf::Vector3 e = transform().local_euler_angles();
    switch (Rot) {
    case RotateTo::RotateInX:
        e.x = step;
        break;
    case RotateTo::RotateInY:
        e.y = step;
        break;
    case RotateTo::RotateInZ:
        e.z = step;
        break;
    }
    transform().rotate(e);
}

TF_REGISTER(Rotateobject) {
    r.field("speed", &Rotateobject::speed);
    r.field("Rot", &Rotateobject::Rot);
}
