/*
 * Drives a camera that follows, watches or circles a target in the manner chosen by _cameraEffect.
 * late_update does the work each frame: Effect6 is steered by touch and needs no target, while the
 * other effects do nothing without one. SetTheValues prepares a shot and may schedule After, which
 * returns to time scale 1 and Effect1. SetBackValues restores what start saved and deactivates the
 * object, so start has to run before it.
 */
#include "hunt/bullet_camera.hpp"

#include "engine/core/mathf.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"

namespace {

using Effect = BulletCamera::CameraFollowEffects;

constexpr float kZoomRate = 50;
constexpr float kNarrowest = 5;
constexpr float kLookSensitivity = 2.5f;
constexpr float kInfinity = tf::mathf::infinity;

} // namespace

void BulletCamera::start() {
    _pos = transform().position();
    _effect = _cameraEffect;
    smoothStart = smooth;
    distanceStart = distance;
}

void BulletCamera::update() {
    tf::Input& in = tf::input();
    const char* keys[] = {"1", "2", "3", "4"};
    // Key "1" picks the effect with value 0 and key "4" the one with value 3. If several go down
    // in the same frame, the highest wins.
    for (int i = 0; i < 4; ++i)
        if (in.get_key_down(keys[i])) _cameraEffect = static_cast<Effect>(i);
}

void BulletCamera::late_update() {
    const float dt = tf::game_time().delta_time();
    tf::Transform& t = transform();
    // Handled ahead of the target test, because this mode reads only touches and its own angles.
    if (_cameraEffect == Effect::Effect6) {
        manual_look();
        return;
    }
    if (!target) return;
    const tf::Transform& aim = target->transform();
    const tf::Vector3 goal = aim.position();
    switch (_cameraEffect) {
    case Effect::Effect1: {
        // `smooth` is the blend fraction itself and is not multiplied by dt, so the share turned
        // per frame does not depend on the frame's length.
        const float yaw = tf::mathf::lerp_angle(t.euler_angles().y, aim.euler_angles().y, smooth);
        // Only the yaw turns the offset, so the target's pitch and roll do not swing the camera.
        // xlengthOffset is added along the world x axis, whatever the yaw.
        t.set_position(goal + tf::Vector3{xlengthOffset, 0, 0} +
                       tf::Quaternion::euler(0, yaw, 0) * tf::Vector3{0, yOffset, -distance});
        t.look_at(goal + tf::Vector3{0, YlengthOffset, zlengthOffset});
        break;
    }
    case Effect::Effect2:
        // The camera stays where it is in this effect; it only turns to the target and zooms in.
        t.look_at(goal);
        if (auto* cam = get_component<tf::Camera>())
            cam->field_of_view = tf::mathf::max(cam->field_of_view - kZoomRate * dt, kNarrowest);
        break;
    case Effect::Effect3:
        // Turns by a share of the remaining angle, from a fixed position: speed 5 and a frame of
        // 0.02 s give a tenth.
        t.set_rotation(tf::Quaternion::slerp(t.rotation(), tf::Quaternion::look_rotation(goal - t.position()),
                                             speed * dt));
        break;
    case Effect::Effect4: {
        const tf::Vector3 p = t.position();
        // `smooth` counts in thousandths here: 10 becomes a smoothing time of 0.01.
        const float st = smooth / 1000;
        const float x = tf::mathf::smooth_damp(p.x, goal.x, yVelocity, st, kInfinity, dt);
        const float y = tf::mathf::smooth_damp(p.y, goal.y, yVelocity, st, kInfinity, dt);
        const float z = tf::mathf::smooth_damp(p.z, goal.z, yVelocity, st, kInfinity, dt);
        t.set_position({x - 2 * yOffset, y + yOffset, z - yOffset});
        t.look_at(goal);
        break;
    }
    case Effect::Effect5:
    case Effect::Effect7: {
        const float roll = tf::mathf::smooth_damp_angle(t.euler_angles().z, aim.euler_angles().z, yVelocity,
                                                        smooth, kInfinity, dt);
        // The offset is turned about the world z axis. At roll 0, Effect5 places the camera on the
        // -z side of the target and Effect7 on the +z side.
        const tf::Quaternion turn = tf::Quaternion::euler(0, 0, roll);
        if (_cameraEffect == Effect::Effect5) {
            t.set_position(goal + turn * tf::Vector3{0, yOffset, -distance});
            t.look_at(goal);
        } else {
            t.set_position(goal + turn * tf::Vector3{0, 2, distance});
            t.look_at(goal + tf::Vector3{0, yOffset, 0});
        }
        break;
    }
    case Effect::Effect8: {
        const tf::Vector3 to{goal.x - 0.5f * distance, goal.y + yOffset, goal.z - distance};
        // Covers a share of the remaining way: smooth 10 and a frame of 0.02 s give a fifth. The
        // clamp keeps a long frame from overshooting.
        t.set_position(tf::Vector3::lerp(t.position(), to, tf::mathf::clamp01(dt * smooth)));
        t.look_at(goal);
        break;
    }
    case Effect::Effect6:
        break;
    }
}

// Drags are measured from their start: Began stores the finger's position and the current angles,
// and each Moved computes new angles from those. The smoothing below runs every frame, touched or
// not, so the view glides on after the finger lifts.
void BulletCamera::manual_look() {
    tf::Input& in = tf::input();
    sensitivityX = sensitivityY = kLookSensitivity;
    if (in.touch_count() > 0) {
        const tf::Touch& touch = in.get_touch(0);
        touchNumber = in.touch_count();
        if (touch.phase == tf::TouchPhase::Began) {
            // A drag that starts on the UI belongs to the UI: no finger steers until the next one.
            if (tf::event_system().is_pointer_over_game_object(touch.finger_id)) {
                fingerId = -1;
            } else {
                fingerId = static_cast<float>(touch.finger_id);
                firstPoint = {touch.position.x, touch.position.y, 0};
                xTemp = rotationX;
                yTemp = rotationY;
            }
        }
        if (touch.phase == tf::TouchPhase::Moved && static_cast<float>(touch.finger_id) == fingerId) {
            secondPoint = {touch.position.x, touch.position.y, 0};
            const float w = static_cast<float>(in.screen_width());
            const float h = static_cast<float>(in.screen_height());
            // A drag across the whole width turns 180 degrees; on a screen 1000 pixels wide, 100
            // pixels give 18.
            rotationX = xTemp + (secondPoint.x - firstPoint.x) * 360 / w * 0.5f;
            // The full height is worth 90 * 0.5 * 0.85 = 38.25 degrees, and both limits are
            // shifted up by 1.
            rotationY = tf::mathf::clamp(yTemp + (secondPoint.y - firstPoint.y) * 90 / h * 0.5f * 0.85f,
                                         _minYAngle + 1, _maxYAngle + 1);
        }
    }
    const float dt = tf::game_time().delta_time();
    // Closes a share of 2 * dt of the remaining gap each frame, which is 4 percent at 0.02 s.
    FinalRotWithLerp.x = tf::mathf::lerp(FinalRotWithLerp.x, rotationX, 2 * dt);
    FinalRotWithLerp.y = tf::mathf::lerp(FinalRotWithLerp.y, rotationY, 2 * dt);
    FinalRotWithLerp.z = 0;
    // A larger rotationY gives a smaller x angle. The rotation is local, so a parent's turn comes
    // on top.
    transform().set_local_rotation(
        tf::Quaternion::euler(extraXVal - FinalRotWithLerp.y, FinalRotWithLerp.x + extraYVal, 0));
}

void BulletCamera::SetTheValues() {
    if (setFirstFrame) SetForFirstTIme();
    // The time scale set here lasts until something resets it, as After does.
    if (_cameraEffect == Effect::Effect6 || _cameraEffect == Effect::Effect8)
        tf::game_time().set_time_scale(kSlowMotion);
    // After is given by name, so this string must match the name registered below.
    if (normalEffect) invoke("After", kNormalAfter);
}

// Places the camera at once, much as Effect1 does, but takes its yaw from smooth_damp_angle and
// leaves out the x and z offsets.
void BulletCamera::SetForFirstTIme() {
    if (!target) return;
    tf::Transform& t = transform();
    const tf::Transform& aim = target->transform();
    const float yaw = tf::mathf::smooth_damp_angle(t.euler_angles().y, aim.euler_angles().y, yVelocity,
                                                   smooth, kInfinity, tf::game_time().delta_time());
    t.set_position(aim.position() + tf::Quaternion::euler(0, yaw, 0) * tf::Vector3{0, yOffset, -distance});
    t.look_at(aim.position() + tf::Vector3{0, YlengthOffset, 0});
}

// Overwrites smooth and distance for the Effect1 view; the earlier values come back only through
// SetBackValues.
void BulletCamera::After() {
    tf::game_time().set_time_scale(1);
    _cameraEffect = Effect::Effect1;
    smooth = 10;
    distance = 30;
}

void BulletCamera::SetBackValues() {
    transform().set_position(_pos);
    _cameraEffect = _effect;
    game_object().set_active(false);
    smooth = smoothStart;
    distance = distanceStart;
}

void BulletCamera::SetRenderingLayerPropertiesForCameraInStart() {
    // Works on the main camera, which need not be the one on this object.
    tf::Camera* main = tf::Camera::main();
    if (!main) return;
    // Clears every layer first, so distances from earlier settings do not linger; layers 20 to 24
    // then get 15, 25, 50, 75 and 100.
    main->layer_cull_distances.fill(0);
    const float near_layers[] = {15, 25, 50, 75, 100};
    for (int i = 0; i < 5; ++i)
        main->layer_cull_distances[static_cast<size_t>(20 + i)] = near_layers[i];
}

TF_REGISTER(BulletCamera) {
    r.op("SetTheValues", &BulletCamera::SetTheValues);
    r.op("SetForFirstTIme", &BulletCamera::SetForFirstTIme);
    r.op("After", &BulletCamera::After);
    r.op("SetBackValues", &BulletCamera::SetBackValues);
    r.op("SetRenderingLayerPropertiesForCameraInStart",
         &BulletCamera::SetRenderingLayerPropertiesForCameraInStart);
    r.field("target", &BulletCamera::target);
    r.field("smooth", &BulletCamera::smooth);
    r.field("distance", &BulletCamera::distance);
    r.field("yVelocity", &BulletCamera::yVelocity);
    r.field("xVelocity", &BulletCamera::xVelocity);
    r.field("yOffset", &BulletCamera::yOffset);
    r.field("speed", &BulletCamera::speed);
    r.field("YlengthOffset", &BulletCamera::YlengthOffset);
    r.field("xlengthOffset", &BulletCamera::xlengthOffset);
    r.field("zlengthOffset", &BulletCamera::zlengthOffset);
    // Registered like the settings, but start overwrites it, as it does _effect, smoothStart and
    // distanceStart.
    r.field("_pos", &BulletCamera::_pos);
    r.field("_effect", &BulletCamera::_effect);
    r.field("_cameraEffect", &BulletCamera::_cameraEffect);
    r.field("setFirstFrame", &BulletCamera::setFirstFrame);
    r.field("normalEffect", &BulletCamera::normalEffect);
    r.field("_slowAtEnd", &BulletCamera::_slowAtEnd);
    r.field("_minXAngle", &BulletCamera::_minXAngle);
    r.field("_maxXAngle", &BulletCamera::_maxXAngle);
    r.field("_minYAngle", &BulletCamera::_minYAngle);
    r.field("_maxYAngle", &BulletCamera::_maxYAngle);
    r.field("smoothStart", &BulletCamera::smoothStart);
    r.field("distanceStart", &BulletCamera::distanceStart);
    r.field("rotationX", &BulletCamera::rotationX);
    r.field("rotationY", &BulletCamera::rotationY);
    r.field("FinalRotWithLerp", &BulletCamera::FinalRotWithLerp);
}
