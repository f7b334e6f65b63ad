/*
 * Moves a spent case along an arc worked out from its launch pose and the time flown, then
 * destroys it.
 */
#include "hunt/shell_casing.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

TF_REGISTER(ShellCasing) {
    r.field("velocity", &ShellCasing::velocity);
    r.field("spin", &ShellCasing::spin);
    r.field("gravity", &ShellCasing::gravity);
    r.field("lifetime", &ShellCasing::lifetime);
    r.getter("flown", [](const ShellCasing& s) { return s.flown(); });
}

void ShellCasing::update() {
    tf::Transform& t = transform();
    // Position, rotation and velocity must be set before the first update, which captures them and
    // adds no time.
    if (!launched_) {
        launched_ = true;
        start_ = t.position();
        start_rotation_ = t.rotation();
        world_velocity_ = t.transform_direction(velocity);
    } else {
        flown_ += tf::game_time().delta_time();
    }
    // Computing from the start avoids accumulated error: launched upright, after 0.5 s the height
    // is 1 - 1.226, about -0.23.
    const float s = flown_;
    t.set_position(start_ + world_velocity_ * s + tf::Vector3{0, -0.5f * gravity * s * s, 0});
    t.set_rotation(start_rotation_ * tf::Quaternion::euler(spin.x * s, spin.y * s, spin.z * s));
    if (flown_ >= lifetime && !game_object().destroy_pending()) tf::GameObject::destroy(game_object());
}
