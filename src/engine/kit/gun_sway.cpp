/*
 * Adds a small look-driven offset to the object's local pose in late_update and takes it off in
 * the next Input phase. applied_ records whether the transform holds the offset now. While it
 * does, the two stored offsets must not change, because take_off undoes exactly those values.
 * Enabling and disabling add the component to and remove it from the system that does the early
 * removal.
 */
#include "engine/kit/gun_sway.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/input/input.hpp"

namespace tf {

TF_REGISTER(GunSway) {
    r.field("aiming", &GunSway::aiming);
    r.field("aim_factor", &GunSway::aim_factor);
    r.field("position_amount", &GunSway::position_amount);
    r.field("max_position", &GunSway::max_position);
    r.field("rotation_amount", &GunSway::rotation_amount);
    r.field("max_rotation", &GunSway::max_rotation);
    r.field("smooth", &GunSway::smooth);
    r.getter("position_offset", [](const GunSway& s) { return s.position_offset(); });
    r.getter("rotation_offset", [](const GunSway& s) { return s.rotation_offset(); });
}

namespace {
// The absolute value lets a negative limit act like a positive one instead of inverting the clamp
// range.
float limit(float v, float max_abs) {
    const float m = std::abs(max_abs);
    return mathf::clamp(v, -m, m);
}
} // namespace

void GunSway::on_enable() {
    gun_sway_system().add(*this);
}

void GunSway::on_disable() {
    // Must run before the offsets are zeroed, or the sway would stay in the transform for good.
    take_off();
    position_offset_ = Vector3::zero();
    rotation_euler_ = Vector3::zero();
    gun_sway_system().remove(*this);
}

void GunSway::take_off() {
    if (!applied_) return;
    Transform& t = transform();
    t.set_local_position(t.local_position() - position_offset_);
    // The sway was multiplied on the right, so its inverse goes on the right too: (R * S) *
    // inverse(S) = R. Normalizing keeps rounding errors from building up over the frames.
    t.set_local_rotation((t.local_rotation() * inverse(Quaternion::euler(rotation_euler_))).normalized());
    applied_ = false;
}

void GunSway::late_update() {
    take_off(); // normally done at the start of the frame already
    const float dt = game_time().delta_time();
    if (dt > 0) {
        Input& in = input();
        const float mx = in.get_axis("Mouse X");
        const float my = in.get_axis("Mouse Y");
        const float scale = aiming ? aim_factor : 1.0f;
        // Limited first, scaled after: with the defaults an axis value of 5 gives -0.1, limited to
        // -0.06, and aiming makes it -0.006.
        const Vector3 target_position = Vector3{limit(-mx * position_amount, max_position),
                                                limit(-my * position_amount, max_position), 0} *
                                        scale;
        const Vector3 target_euler = Vector3{limit(my * rotation_amount, max_rotation),
                                             limit(-mx * rotation_amount, max_rotation), 0} *
                                     scale;
        // With smooth 6 and dt 1/60 the fraction is 1 - e^(-0.1), about 0.095; zero or negative
        // smooth jumps straight to the target.
        const float f = smooth > 0 ? 1.0f - std::exp(-smooth * dt) : 1.0f;
        position_offset_ += (target_position - position_offset_) * f;
        rotation_euler_ += (target_euler - rotation_euler_) * f;
    }
    // Paused (dt = 0): the last offset is put back unchanged.
    Transform& t = transform();
    t.set_local_position(t.local_position() + position_offset_);
    t.set_local_rotation((t.local_rotation() * Quaternion::euler(rotation_euler_)).normalized());
    applied_ = true;
}

// ---- GunSwaySystem ----

void GunSwaySystem::add(GunSway& s) {
    // A component already listed is not added twice.
    for (const auto& r : sways_)
        if (r.get() == &s) return;
    sways_.emplace_back(&s);
}

void GunSwaySystem::remove(GunSway& s) {
    std::erase_if(sways_, [&](const Ref<GunSway>& r) { return !r || r.get() == &s; });
}

void GunSwaySystem::run_phase(Phase phase, Engine&) {
    if (phase != Phase::Input) return;
    // Dead references go first, since the loop below dereferences each entry unchecked.
    std::erase_if(sways_, [](const Ref<GunSway>& r) { return !r; });
    for (const auto& r : sways_)
        r->take_off();
}

GunSwaySystem& gun_sway_system() {
    return Engine::current().service<GunSwaySystem>();
}

} // namespace tf
