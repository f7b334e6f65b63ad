/*
 * Turns a model by dragging, in two stages: input rotates an unseen pivot at once, and the model
 * then follows it smoothly. Start has to set up both objects before update does any work.
 */
#include "menus/rotate_object_by_user.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

tf::Ref<RotateObjectByUser> RotateObjectByUser::_instance;

void RotateObjectByUser::on_enable() {
    if (!_instance) _instance = this;
}

void RotateObjectByUser::on_disable() {
    _instance = nullptr;
}

void RotateObjectByUser::start() {
    tf::GameObject& pivot = tf::GameObject::create("_temp");
    pivot.transform().set_rotation(tf::Quaternion::identity());
    _temp = &pivot;
    // The model reference stays null here, which update tests before doing anything.
    if (transform().child_count() == 0) return; // nothing to turn
    _parentToRotateByUser = &transform().child(0)->game_object();
    // Starting from the model's own rotation keeps the first drag from swinging it toward
    // identity.
    pivot.transform().set_rotation(_parentToRotateByUser->transform().rotation());
    startRot = _parentToRotateByUser->transform().rotation();
}

void RotateObjectByUser::update() {
    if (!_temp || !_parentToRotateByUser) return;
    tf::Input& in = tf::input();
    const bool held = in.get_mouse_button(0) || in.touch_count() > 0;
    if (held) {
        _temp->transform().rotate(tf::Vector3{0, -1, 0}, in.get_axis("Mouse X") * 3);
        canRotate = true;
    }
    if (!held && !canRotate) return;
    // At 60 frames per second t is about 0.05, so the model covers a twentieth of the remaining
    // turn each frame.
    const float t = tf::game_time().delta_time() * 3;
    _parentToRotateByUser->transform().set_rotation(tf::Quaternion::slerp(
        _parentToRotateByUser->transform().rotation(), _temp->transform().rotation(), t));
}

TF_REGISTER(RotateObjectByUser) {
    r.field("_instance", &RotateObjectByUser::_instance);
    r.field("_temp", &RotateObjectByUser::_temp);
    r.field("_parentToRotateByUser", &RotateObjectByUser::_parentToRotateByUser);
    r.field("startRot", &RotateObjectByUser::startRot);
    r.field("canRotate", &RotateObjectByUser::canRotate);
}
