/*
 * Turns finger swipes or mouse movement into a yaw (rotationX) and a pitch (rotationY), and eases
 * the transform towards them with a slight sway on top. update() drives this each frame: it moves
 * the field of view towards its target, lets touch_look() or mouse_look() set the angles according
 * to GameVar::GameControlles, then smooths and applies them. swipe_by() and aim_at() set the
 * angles from outside that loop. Zooming sets only the target field of view, which also scales how
 * far a swipe or mouse movement turns the view.
 */
#include "aiming/aiming_camera.hpp"

#include <cmath>

#include "aiming/zoom_script.hpp"
#include "aiming/zoom_slider.hpp"
#include "engine/core/format.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/help_handler.hpp"
#include "state/game_var.hpp"

// Without a ZoomScript the amount is 0, so zooming in goes to _targetZoomVal itself.
int AimingCamera::zoom_amount() {
    return ZoomScript::myScript ? ZoomScript::myScript->ZoomValue : 0;
}

bool AimingCamera::slider_held() {
    return ZoomSlider::myScript && ZoomSlider::myScript->Is_AtSlider;
}

bool AimingCamera::weapon_owns_view() {
    return genericShooter::scope_view();
}

// Outside a tutorial level looking is always allowed. Inside one it needs a Help_Handler that is
// not showing the shoot help; with no handler the view stays locked.
bool AimingCamera::tutorial_allows_look() const {
    GameManager* gm = GameManager::myScript.get();
    if (!gm || !gm->tutorial_level()) return true;
    Help_Handler* help = Help_Handler::_instance.get();
    return help && !help->Is_ShowingShootHelp;
}

void AimingCamera::start() {
    // rotationY is subtracted because a positive angle about x looks down, so a larger rotationY
    // looks up.
    transform().set_local_rotation(tf::Quaternion::euler(extraXVal - rotationY, rotationX + extraYVal, 0));
    target_field_of_view() = kRestFieldOfView;
    field_of_view_speed() = kFieldOfViewSpeed;
    _targetCamera = get_component<tf::Camera>();
}

void AimingCamera::update() {
    tf::TimeState& time = tf::game_time();
    if (time.time_scale() == 0) return;
    // Runs before the slider check, so the zoom goes on while a held slider keeps the sniper view
    // still.
    SetFieldOfView();
    const bool held = slider_held();
    // The sniper camera holds still while a finger is on the slider; the assault camera goes on.
    if (kind_ == Kind::Sniper && held) return;
    if (tf::input().get_key_down("z")) ZoomCamera();

    const int mode = GameVar::GameControlles;
    const bool sniper = kind_ == Kind::Sniper;
    if (mode == GameVar::TouchSwipes) {
        touch_look(sniper);
    } else if (mode == GameVar::MouseAxes && !look_by_swipe && !held && (!sniper || tutorial_allows_look())) {
        mouse_look();
    }

    const float t = time.time();
    // The sway traces a circle of 0.01 degrees around the aim.
    extraXVal = std::sin(t) / 100;
    extraYVal = std::cos(t) / 100;
    const float dt = time.delta_time();
    // Each frame closes a share of the remaining gap: at 60 frames per second 2 * dt is about
    // 0.033, or 3.3 percent.
    FinalRotWithLerp.x = tf::mathf::lerp(FinalRotWithLerp.x, rotationX, 2 * dt);
    FinalRotWithLerp.y = tf::mathf::lerp(FinalRotWithLerp.y, rotationY, 2 * dt);
    FinalRotWithLerp.z = 0;
    if (mode == GameVar::MouseAxes || mode == GameVar::TouchSwipes) apply_rotation();
}

void AimingCamera::touch_look(bool guard_applies) {
    tf::Input& in = tf::input();
    if (in.touch_count() < 1) return;
    const tf::Touch& touch = in.get_touch(0);
    // A new touch stores the finger, its position and the current angles as the anchor. Later
    // moves are measured from there, not from the previous frame, and moves of another finger are
    // ignored.
    if (touch.phase == tf::TouchPhase::Began) {
        fingerId = static_cast<float>(touch.finger_id);
        firstPoint = {touch.position.x, touch.position.y, 0};
        xTemp = rotationX;
        yTemp = rotationY;
    }
    if (touch.phase != tf::TouchPhase::Moved || static_cast<float>(touch.finger_id) != fingerId) return;
    if (guard_applies && !tutorial_allows_look()) return;
    secondPoint = {touch.position.x, touch.position.y, 0};
    swipe_from_anchor({secondPoint.x - firstPoint.x, secondPoint.y - firstPoint.y});
}

// Adds the whole drag to the anchor angles xTemp and yTemp. At a target field of view of 40 a drag
// across the full width turns 180 degrees; at 20 a quarter of the width turns 0.25 * 180 * 0.5 =
// 22.5. The limits shift up by f / 20, which is 2 degrees at 40.
void AimingCamera::swipe_from_anchor(tf::Vector2 drag) {
    tf::Input& in = tf::input();
    const float f = target_field_of_view();
    const float w = static_cast<float>(in.screen_width());
    const float h = static_cast<float>(in.screen_height());
    rotationX =
        tf::mathf::clamp(xTemp + drag.x * 180 / w * (f / 40), _minXAngle + f / 20, _maxXAngle + f / 20);
    rotationY =
        tf::mathf::clamp(yTemp + drag.y * 90 / h * (f / 40), _minYAngle + f / 20, _maxYAngle + f / 20);
}

// Takes the drag since the last call, so it moves the anchor to the current angles first. It
// repeats the pause, slider and tutorial checks because it does not pass through update().
void AimingCamera::swipe_by(tf::Vector2 drag) {
    if (tf::game_time().time_scale() == 0) return;
    if (kind_ == Kind::Sniper && (slider_held() || !tutorial_allows_look())) return;
    xTemp = rotationX;
    yTemp = rotationY;
    swipe_from_anchor(drag);
    // The mouse accumulators follow, so a later mode-1 frame goes on from here.
    tempRotationX = rotationX;
    tempRotationY = rotationY;
}

void AimingCamera::mouse_look() {
    tf::Input& in = tf::input();
    tempRotationX += in.get_axis("Mouse X") * sensitivityX;
    tempRotationY += in.get_axis("Mouse Y") * sensitivityY;
    rotationX = tf::mathf::clamp(tempRotationX, _minXAngle, _maxXAngle);
    rotationY = tf::mathf::clamp(tempRotationY, _minYAngle, _maxYAngle);
    // Takes effect from the next call: a target of 40 gives 5, a target of 20 gives 2.5.
    sensitivityX = sensitivityY = target_field_of_view() * 5 / 40;
}

void AimingCamera::apply_rotation() {
    transform().set_local_rotation(
        tf::Quaternion::euler(extraXVal - FinalRotWithLerp.y, FinalRotWithLerp.x + extraYVal, 0));
}

// Moves at a steady speed until within 1 degree of the target, then snaps onto it. With a target
// of 40, a view at 60 narrows step by step and jumps to 40 once it is at 41 or less.
void AimingCamera::SetFieldOfView() {
    // In scope view the weapon owns the main camera's view.
    if (weapon_owns_view()) return;
    tf::Camera* cam = _targetCamera.get();
    if (!cam) return;
    const float f = target_field_of_view();
    float& fov = cam->field_of_view;
    if (fov == f) return;
    const float step = field_of_view_speed() * tf::game_time().delta_time();
    if (fov > f + 1)
        fov -= step;
    else if (fov < f - 1)
        fov += step;
    else
        fov = f;
}

void AimingCamera::ZoomCamera() {
    if (zoomMode) {
        zoomMode = false;
        target_field_of_view() = kUnzoomedFieldOfView;
    } else {
        zoomMode = true;
        target_field_of_view() = static_cast<float>(_targetZoomVal - zoom_amount());
    }
}

// Sets the zoomed target again from the current zoom amount without toggling zoomMode.
void AimingCamera::ExtraZoom() {
    target_field_of_view() = static_cast<float>(_targetZoomVal - zoom_amount());
}

// Re-anchors a drag at the finger's present position and the current angles, so the next move
// continues from here without a jump.
void AimingCamera::SetTouchPosition() {
    tf::Input& in = tf::input();
    if (in.touch_count() != 1) return;
    const tf::Touch& touch = in.get_touch(0);
    firstPoint = {touch.position.x, touch.position.y, 0};
    xTemp = rotationX;
    yTemp = rotationY;
}

// Faces the point at once, without smoothing or angle limits. A point too close to give a
// direction is ignored.
void AimingCamera::aim_at(tf::Vector3 world_point) {
    tf::Transform& t = transform();
    tf::Vector3 dir = world_point - t.position();
    if (dir.sqr_magnitude() < 1e-10f) return;
    // The rotation is set in local space, so the direction must be in the parent's space too.
    if (t.parent()) dir = t.parent()->inverse_transform_direction(dir);
    dir = dir.normalized();
    const float yaw = std::atan2(dir.x, dir.z) * tf::mathf::rad2deg;
    // A positive pitch about x looks down.
    const float pitch = -std::asin(tf::mathf::clamp(dir.y, -1.0f, 1.0f)) * tf::mathf::rad2deg;
    // Solves apply_rotation() backwards: the sway is taken out here and added again there, leaving
    // exactly pitch and yaw. A local direction of (1, 0, 1) gives yaw 45 and pitch 0.
    FinalRotWithLerp = {yaw - extraYVal, extraXVal - pitch, 0};
    // Target angles, mouse accumulators and swipe anchor all get the same values; otherwise the
    // next update would ease or jump back to the old aim.
    rotationX = tempRotationX = xTemp = FinalRotWithLerp.x;
    rotationY = tempRotationY = yTemp = FinalRotWithLerp.y;
    apply_rotation();
}

TF_REGISTER(AimingCamera) {
    r.op("ZoomCamera", &AimingCamera::ZoomCamera);
    r.op("ExtraZoom", &AimingCamera::ExtraZoom);
    r.op("SetTouchPosition", &AimingCamera::SetTouchPosition);
    r.op("SetFieldOfView", &AimingCamera::SetFieldOfView);
    r.field("_minXAngle", &AimingCamera::_minXAngle);
    r.field("_maxXAngle", &AimingCamera::_maxXAngle);
    r.field("_minYAngle", &AimingCamera::_minYAngle);
    r.field("_maxYAngle", &AimingCamera::_maxYAngle);
    r.field("sensitivityX", &AimingCamera::sensitivityX);
    r.field("sensitivityY", &AimingCamera::sensitivityY);
    r.field("_targetCamera", &AimingCamera::_targetCamera);
    r.field("rotationY", &AimingCamera::rotationY);
    r.field("rotationX", &AimingCamera::rotationX);
    r.field("firstPoint", &AimingCamera::firstPoint);
    r.field("secondPoint", &AimingCamera::secondPoint);
    r.field("FinalRotWithLerp", &AimingCamera::FinalRotWithLerp);
    r.field("extraXVal", &AimingCamera::extraXVal);
    r.field("extraYVal", &AimingCamera::extraYVal);
    r.field("xTemp", &AimingCamera::xTemp);
    r.field("yTemp", &AimingCamera::yTemp);
    r.field("fingerId", &AimingCamera::fingerId);
    r.field("tempRotationY", &AimingCamera::tempRotationY);
    r.field("tempRotationX", &AimingCamera::tempRotationX);
    r.field("zoomMode", &AimingCamera::zoomMode);
    r.field("_targetZoomVal", &AimingCamera::_targetZoomVal);
    r.field("Btn_Zoom", &AimingCamera::Btn_Zoom);
}
