/*
 * Emits, moves and expires particles on the CPU. Enabling adds the system to the RenderScene; each
 * simulate call ages existing particles first and then spawns those due, so new ones start at age
 * zero. Two shared variables steer it: state_ says whether the system is playing, paused or
 * stopped, and emitting_ whether a playing or paused system is still inside its cycle. A stopped
 * system therefore keeps moving its remaining particles, while a paused one freezes them.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/render/render_scene.hpp"

namespace tf {

TF_REGISTER(ParticleSystem) {
    // Play and Stop are the wrappers without arguments; they use the defaults and so reach child
    // systems too.
    r.op("Play", &ParticleSystem::Play);
    r.op("Stop", &ParticleSystem::Stop);
    r.field("duration", &ParticleSystem::duration);
    r.field("looping", &ParticleSystem::looping);
    r.field("start_lifetime", &ParticleSystem::start_lifetime);
    r.field("start_speed", &ParticleSystem::start_speed);
    r.field("start_size", &ParticleSystem::start_size);
    r.field("start_color", &ParticleSystem::start_color);
    r.field("gravity_modifier", &ParticleSystem::gravity_modifier);
    r.field("max_particles", &ParticleSystem::max_particles);
    r.field("play_on_awake", &ParticleSystem::play_on_awake);
    r.field("start_speed_spread", &ParticleSystem::start_speed_spread);
    r.field("additive", &ParticleSystem::additive);
    r.field("fade_out", &ParticleSystem::fade_out);
    r.field("emission_enabled", &ParticleSystem::emission_enabled);
    r.field("emission_rate", &ParticleSystem::emission_rate);
    r.getter("is_playing", [](const ParticleSystem& p) { return p.is_playing(); });
    r.getter("is_emitting", [](const ParticleSystem& p) { return p.is_emitting(); });
    r.getter("particle_count", [](const ParticleSystem& p) { return p.particle_count(); });
}

namespace {
constexpr Vector3 world_gravity{0, -9.81f, 0};
}

template <class F> void ParticleSystem::for_each_system(bool with_children, F&& f) {
    f(*this);
    if (!with_children) return;
    for (Transform* child : transform().children())
        for (ParticleSystem* p : child->game_object().get_components_in_children<ParticleSystem>())
            f(*p);
}

// Live particles are kept. Clearing seeded_ makes the next spawn seed again, so a fixed
// random_seed repeats its sequence on each new cycle started by play.
void ParticleSystem::restart() {
    state_ = State::Playing;
    emitting_ = true;
    seeded_ = false;
    cycle_time_ = 0;
    emission_due_ = 0;
}

void ParticleSystem::play(bool with_children) {
    for_each_system(with_children, [](ParticleSystem& p) {
        // A pause in mid-cycle resumes with its time and fraction intact. A system paused after
        // its emission ended has emitting_ false and starts a new cycle instead.
        if (p.state_ == State::Paused && p.emitting_)
            p.state_ = State::Playing;
        else if (!p.is_emitting())
            p.restart();
    });
}

void ParticleSystem::stop(bool with_children, ParticleStopBehavior behavior) {
    for_each_system(with_children, [behavior](ParticleSystem& p) {
        // Leaving Paused also releases frozen particles, which then age out unless cleared.
        p.state_ = State::Stopped;
        p.emitting_ = false;
        p.emission_due_ = 0;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::pause(bool with_children) {
    for_each_system(with_children, [](ParticleSystem& p) { p.state_ = State::Paused; });
}

void ParticleSystem::clear(bool with_children) {
    for_each_system(with_children, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::emit(int count) {
    spawn(count);
}

Matrix4x4 ParticleSystem::to_world() const {
    return simulation_space == ParticleSimulationSpace::Local ? transform().local_to_world()
                                                              : Matrix4x4::identity();
}

void ParticleSystem::spawn(int count) {
    // Room is negative when max_particles was lowered below the live count; the check below then
    // spawns nothing and draws no seed.
    int room = std::max(max_particles, 0) - particle_count();
    count = std::min(count, room);
    if (count <= 0) return;
    if (!seeded_) {
        rng_.seed(use_auto_random_seed ? game_object().engine().random().next_u64() : random_seed);
        seeded_ = true;
    }
    const bool world = simulation_space == ParticleSimulationSpace::World;
    const Transform& t = transform();
    const Vector3 origin = world ? t.position() : Vector3::zero();
    const Quaternion turn = world ? t.rotation() : Quaternion::identity();
    // Equal steps in cosine cover equal areas of a sphere, so drawing the cosine between this
    // value and 1 avoids crowding at the axis. For 25 degrees the range is about 0.906 to 1; 180
    // degrees gives the full sphere.
    const float cos_max = std::cos(std::clamp(shape_angle, 0.0f, 180.0f) * mathf::deg2rad);
    const float lifetime = std::max(start_lifetime, 0.0f);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around +z of the shape's half angle.
        float cos_theta = 1 - rng_.value() * (1 - cos_max);
        float sin_theta = std::sqrt(std::max(0.0f, 1 - cos_theta * cos_theta));
        float phi = 2 * mathf::pi * rng_.value();
        Vector3 dir{sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta};
        Particle p;
        p.position = origin;
        // With speed 10 and spread 0.5 the result lies between 5 and 10. A positive spread uses
        // one more random number per particle, which changes the directions of later ones.
        const float speed =
            start_speed_spread > 0
                ? start_speed * (1 - std::clamp(start_speed_spread, 0.0f, 1.0f) * rng_.value())
                : start_speed;
        p.velocity = turn * dir * speed;
        p.color = start_color;
        p.size = start_size;
        p.start_lifetime = lifetime;
        p.remaining_lifetime = lifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // Written as a negation so that a NaN step is refused as well.
    if (state_ == State::Paused || !(dt > 0)) return;

    if (!particles_.empty()) {
        Vector3 g = world_gravity * gravity_modifier;
        // Local velocities are in the object's frame, so world gravity is turned into it;
        // otherwise a tilted emitter would pull particles sideways.
        if (simulation_space == ParticleSimulationSpace::Local)
            g = Quaternion::inverse(transform().rotation()) * g;
        for (Particle& p : particles_) {
            p.remaining_lifetime -= dt;
            p.velocity += g * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(particles_, [](const Particle& p) { return p.remaining_lifetime <= 0; });
    }

    if (state_ != State::Playing) return;
    if (emitting_) {
        const double cycle = std::max(duration, 0.0001f);
        double emit_dt = dt;
        cycle_time_ += dt;
        if (cycle_time_ >= cycle) {
            if (looping) {
                cycle_time_ = std::fmod(cycle_time_, cycle);
            } else {
                // For a duration of 5, a step of 0.1 from 4.95 reaches 5.05, so only 0.05 seconds
                // of it emit.
                emit_dt -= cycle_time_ - cycle; // only the part of the step inside the cycle
                cycle_time_ = cycle;
                emitting_ = false;
            }
        }
        if (emission_enabled && emission_rate > 0) {
            // At rate 10 and steps of 0.016, each adds 0.16; the seventh reaches 1.12, makes one
            // particle and carries 0.12 over.
            emission_due_ += double(emission_rate) * emit_dt;
            // A hair of slack so that sums of float frame times land on whole particles.
            double whole = std::floor(emission_due_ + 1e-6);
            // The slack can round up past the amount due, so the remainder is held at zero.
            // Particles refused for lack of room are not owed later.
            emission_due_ = std::max(0.0, emission_due_ - whole);
            spawn(static_cast<int>(std::min(whole, 1e6)));
        }
    }
    // A finished cycle stays Playing until its last particle dies.
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::on_enable() {
    render_scene(game_object().engine()).add(*this);
    if (play_on_awake) play(false);
}

void ParticleSystem::on_disable() {
    // Only this system is stopped; child systems are left alone, as in on_enable.
    stop(false, ParticleStopBehavior::StopEmittingAndClear);
    if (RenderScene* rs = game_object().engine().system<RenderScene>()) rs->remove(*this);
}

} // namespace tf
