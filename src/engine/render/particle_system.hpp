#pragma once
// ParticleSystem: a CPU particle emitter (muzzle flashes, dust, blood, shells' smoke).
//
//   main        duration (5 s), looping (true), start_lifetime (5 s), start_speed (5), start_size (1),
//               start_color (white), gravity_modifier (0), simulation_space (Local), max_particles
//               (1000), play_on_awake (true)
//   variety     start_speed_spread (0): each particle's speed is start_speed times 1 - spread x a
//               random value in 0..1 (0 keeps every speed equal and draws no number)
//   look        additive (false): the particles add their light to what lies behind (flashes,
//               sparks) instead of covering it; fade_out (false): a particle's opacity falls with
//               its remaining life
//   emission    emission_enabled (true), emission_rate (10 per second)
//   shape       a cone about the object's +z: shape_angle (half angle in degrees, default 25)
//   randomness  each system has its own generator (see below); use_auto_random_seed, random_seed
//   control     play, stop, pause, clear (each with_children by default), emit(n)
//   state       is_playing, is_emitting, is_paused, is_stopped, time, particle_count, particles
//   stepping    simulate(dt): the RenderScene calls it once a frame with the scaled delta time
//
// States. play() starts an emission cycle of `duration` seconds (from stopped, or once a cycle has
// ended) or resumes a paused system; it does nothing while the system is emitting. A looping system
// emits until stopped; a non-looping one stops emitting at the end of its cycle, stays playing while
// its particles live, then stops by itself. stop() ends emission at once (is_playing becomes false);
// live particles carry on to the end of their lives unless the stop also clears. pause() freezes
// everything until play(). emit(n) makes n particles now in any state; they live out their lives
// unless paused. Enabling the component with play_on_awake plays it; disabling stops and clears.
//
// Each step first ages and moves live particles (dying ones are removed), then makes the particles
// due at emission_rate (fractions carry over between frames), at age 0, up to max_particles.
// Gravity is (0, -9.81, 0) x gravity_modifier, in world space.
//
// Space: with Local simulation, particle positions and velocities are in the object's space (they
// move with it; to_world() gives the transform); with World they are world values and stay where
// they were made.
//
// Randomness: a system draws its seed at its first particle after a play() that starts a new cycle:
// random_seed when use_auto_random_seed is off, else one number from the engine's generator. So runs
// with the same engine seed repeat exactly, and particles never shift the game's own random numbers
// by more than one draw per play.

#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/random.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    Color color = Color::white();
    float size = 1;
    float start_lifetime = 1;     ///< seconds it was made to live
    float remaining_lifetime = 1; ///< seconds left
    float age() const { return start_lifetime - remaining_lifetime; }
};

class ParticleSystem : public Component {
    TF_COMPONENT(ParticleSystem, Component)
public:
    float duration = 5;
    bool looping = true;
    float start_lifetime = 5;
    float start_speed = 5;
    float start_size = 1;
    Color start_color = Color::white();
    float gravity_modifier = 0;
    ParticleSimulationSpace simulation_space = ParticleSimulationSpace::Local;
    int max_particles = 1000;
    bool play_on_awake = true;
    float start_speed_spread = 0;
    bool additive = false;
    bool fade_out = false;

    bool emission_enabled = true;
    float emission_rate = 10;

    float shape_angle = 25;

    bool use_auto_random_seed = true;
    std::uint64_t random_seed = 0;

    void play(bool with_children = true);
    void stop(bool with_children = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void pause(bool with_children = true);
    /// Removes every live particle (the state is unchanged).
    void clear(bool with_children = true);
    /// Makes `count` particles now, whatever the state (up to max_particles).
    void emit(int count);

    bool is_playing() const { return state_ == State::Playing; }
    /// Playing and inside an emission cycle.
    bool is_emitting() const { return state_ == State::Playing && emitting_; }
    bool is_paused() const { return state_ == State::Paused; }
    bool is_stopped() const { return state_ == State::Stopped; }
    /// Seconds into the current emission cycle.
    float time() const { return static_cast<float>(cycle_time_); }
    int particle_count() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Particle space to world: the object's transform for Local simulation, identity for World.
    Matrix4x4 to_world() const;

    /// One simulation step of dt seconds (nothing while paused or for dt <= 0).
    void simulate(float dt);

    void on_enable() override;
    void on_disable() override;

    // Operations by name for scenes and scripts.
    void Play() { play(); }
    void Stop() { stop(); }

private:
    enum class State { Stopped, Playing, Paused };
    template <class F> void for_each_system(bool with_children, F&& f);
    void restart();
    void spawn(int count);

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool seeded_ = false;
    double cycle_time_ = 0;
    double emission_due_ = 0;
    Random rng_;
    std::vector<Particle> particles_;
};

} // namespace tf
