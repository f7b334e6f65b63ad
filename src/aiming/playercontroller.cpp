/*
 * Moves a first-person body once per physics step from the raw input axes, the camera's yaw and a
 * vertical speed carried between steps. Damage only lowers the health; the next fixed_update acts
 * on it. Each step settles direction first, then health and the enabled switch, then jumping or
 * falling, and moves the body last.
 */
#include "aiming/playercontroller.hpp"

#include <cmath>
#include <limits>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/game_object.hpp"

namespace {
constexpr float kSpeedDampStep = 0.2f;
constexpr float kStepSpeed = 0.5f;
} // namespace

void playercontroller::awake() {
    // A separate object holds the yaw, so the camera's own rotation is never written here.
    reference = &tf::GameObject::create("reference");
}

void playercontroller::on_destroy() {
    if (reference) tf::Engine::current().destroy(*reference);
}

void playercontroller::Damage(float damage) {
    hitpoints -= damage;
}

void playercontroller::fixed_update() {
    tf::TimeState& time = tf::game_time();
    const float now = time.time();
    const float dt = time.delta_time();
    if (reference && mycamera) {
        // Pitch and roll are dropped, so looking up or down neither tilts the walking direction
        // nor shortens it.
        reference->transform().set_euler_angles({0, mycamera->transform().euler_angles().y, 0});
        forward = reference->transform().forward();
    }
    // The forward vector turned a quarter to the right on the ground plane: (0, 0, 1) gives (1, 0,
    // 0).
    right = {forward.z, 0, -forward.x};

    tf::Input& in = tf::input();
    const float h = in.get_axis_raw("Horizontal");
    const float v = in.get_axis_raw("Vertical");
    tf::Animator* arms = weaponRoot ? weaponRoot->get_component<tf::Animator>() : nullptr;
    auto* body = get_component<tf::CharacterController>();

    // Tested before the controller and isenabled, so a disabled body still dies.
    if (hitpoints <= 0) {
        tf::Engine::current().destroy(game_object());
        return;
    }
    if (!body) return;
    if (!isenabled) {
        // Returning here leaves moveDirection and running as they were for when the body is
        // enabled again.
        body->set_enabled(false);
        return;
    }
    body->set_enabled(true);

    const tf::Vector3 velocity = body->velocity();
    // Horizontal speed only, so falling does not count as walking for the animator or the
    // footsteps.
    const float m = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const bool grounded = body->isGrounded();
    // At 4 units per second a step falls every 0.75 seconds, at 8 every 0.375; infinity stands in
    // for division by zero.
    stepinterval = m > 0 ? 3 / m : std::numeric_limits<float>::infinity();
    if (arms) {
        arms->set_bool("grounded", grounded);
        arms->set_float("speed", m, dampTime, kSpeedDampStep);
    }

    if (grounded) {
        bool jumped = false;
        if (in.get_button("Jump") && now > nextjump) {
            // Used as an upward speed, not a height: 2 against a gravity of 20 is spent after 0.1
            // seconds.
            moveDirection.y = jumpHeight;
            nextjump = now + jumpinterval;
            jumped = true;
        }
        if (arms) arms->set_bool("jump", jumped);
        tf::AudioSource* steps = myAudioSource.get();
        // A step also waits for the previous clip to end, so a long clip can stretch the interval.
        if (m >= kStepSpeed && steps && !steps->isPlaying() && now > nextstep && !footSounds.empty()) {
            nextstep = now + stepinterval;
            tf::Random& rng = tf::Engine::current().random();
            steps->set_clip(
                footSounds[static_cast<size_t>(rng.range(0, static_cast<int>(footSounds.size())))]);
            steps->set_pitch(0.98f + 0.1f * rng.value());
            steps->Play();
        }
    } else {
        // Gravity changes the speed here and Move multiplies by dt again to get a distance; at a
        // step of 0.02 seconds a gravity of 20 takes off 0.4.
        moveDirection.y -= gravity * dt;
        // Pushed forward on every airborne step, so the wait counts from the last one before
        // landing.
        nextjump = now + jumpinterval;
    }

    float pace = speed;
    if (in.get_button("Fire2") && canrun) {
        pace = runspeed;
        running = true;
    } else {
        running = false;
    }
    // Only x and z are replaced; y keeps the jump or fall speed from step to step.
    moveDirection.x = (h * right.x + v * forward.x) * pace;
    moveDirection.z = (h * right.z + v * forward.z) * pace;
    if (body->enabled()) body->Move(moveDirection * dt);
}

TF_REGISTER(playercontroller) {
    r.op("Damage", &playercontroller::Damage);
    r.field("mycamera", &playercontroller::mycamera);
    r.field("reference", &playercontroller::reference);
    r.field("jumpHeight", &playercontroller::jumpHeight);
    r.field("jumpinterval", &playercontroller::jumpinterval);
    r.field("nextjump", &playercontroller::nextjump);
    r.field("hitpoints", &playercontroller::hitpoints);
    r.field("stepinterval", &playercontroller::stepinterval);
    r.field("nextstep", &playercontroller::nextstep);
    r.field("gravity", &playercontroller::gravity);
    r.field("speed", &playercontroller::speed);
    r.field("runspeed", &playercontroller::runspeed);
    r.field("dampTime", &playercontroller::dampTime);
    r.field("forward", &playercontroller::forward);
    r.field("right", &playercontroller::right);
    r.field("moveDirection", &playercontroller::moveDirection);
    r.field("weaponRoot", &playercontroller::weaponRoot);
    r.field("running", &playercontroller::running);
    r.field("canrun", &playercontroller::canrun);
    r.field("isenabled", &playercontroller::isenabled);
    r.field("myAudioSource", &playercontroller::myAudioSource);
}
