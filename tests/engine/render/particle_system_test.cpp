// Particle systems: emission over time, cycles, stop / pause, lifetimes, motion, seeds.
#include <cmath>

#include "engine/render/particle_system.hpp"
#include "engine/render/render_scene.hpp"
#include "support/engine_fixture.hpp"

using namespace tf;

namespace {

class ParticleTest : public tf::test::EngineTest {
protected:
    /// A looping system that keeps its particles for a long time, so counts show emission alone.
    ParticleSystem& make(float rate = 10, const char* name = "fx", Transform* parent = nullptr) {
        GameObject& go = GameObject::create(name, parent);
        // The system is already playing when add_component returns, because play_on_awake is on by
        // default. The settings below still take full effect, as no time has passed yet.
        ParticleSystem* p = go.add_component<ParticleSystem>();
        p->emission_rate = rate;
        // Longer than any run in these tests, so no particle dies unless a test shortens the
        // lifetime.
        p->start_lifetime = 100;
        return *p;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateOverTime) {
    struct Case {
        float rate;
        double seconds;
        int particles;
    } cases[] = {
        {10, 1.0, 10}, {10, 2.5, 25}, {25, 0.4, 10}, {3, 1.0, 3}, {0.5f, 3.0, 1}, {0, 2.0, 0}, {120, 0.5, 60},
    };
    // The count is rate times seconds with the fraction dropped: 0.5 per second for 3 s is 1.5, so
    // one particle.
    for (const Case& k : cases) {
        ParticleSystem& p = make(k.rate);
        EXPECT_TRUE(p.is_playing()); // play_on_awake
        run_for(k.seconds);
        EXPECT_EQ(p.particle_count(), k.particles) << k.rate << " per second for " << k.seconds << " s";
        // Each case has its own system, and the old one is removed so that it does not run on
        // through later cases.
        GameObject::destroy(p.game_object());
        step();
    }
}

TEST_F(ParticleTest, NonLoopingCycleEndsThenTheSystemStopsWhenItsParticlesDie) {
    ParticleSystem& p = make(10);
    p.looping = false;
    p.duration = 1;
    p.start_lifetime = 0.5f;
    run_for(0.5);
    EXPECT_TRUE(p.is_emitting());
    // This is 1.25 s in all. With a lifetime of 0.5 s, particles made after about 0.75 s are still
    // alive, so the system counts as playing although it emits nothing.
    run_for(0.75); // the cycle ended at 1 s; the last particles (made near 1 s) still live
    EXPECT_FALSE(p.is_emitting());
    EXPECT_TRUE(p.is_playing());
    EXPECT_GT(p.particle_count(), 0);
    // At 1.75 s even a particle made at 1 s is gone. The system becomes stopped only when emission
    // has ended and no particle is left.
    run_for(0.5);
    EXPECT_EQ(p.particle_count(), 0);
    EXPECT_TRUE(p.is_stopped());
    // Playing again starts a new cycle.
    p.play();
    run_for(0.5);
    EXPECT_TRUE(p.is_emitting());
    EXPECT_EQ(p.particle_count(), 5);
}

TEST_F(ParticleTest, LoopingCycleKeepsEmitting) {
    ParticleSystem& p = make(10);
    p.duration = 1;
    run_for(3.0);
    EXPECT_TRUE(p.is_emitting());
    // Emission carries on across the cycle ends: three cycles of 10 lose nothing and add nothing.
    EXPECT_EQ(p.particle_count(), 30);
    // The time is the position within the cycle, so it has wrapped to about 0 instead of reading
    // 3.
    EXPECT_NEAR(p.time(), 0, 0.02);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesLiveOrClears) {
    ParticleSystem& p = make(10);
    run_for(0.5);
    ASSERT_EQ(p.particle_count(), 5);
    p.stop();
    EXPECT_FALSE(p.is_playing());
    EXPECT_FALSE(p.is_emitting());
    run_for(1.0);
    EXPECT_EQ(p.particle_count(), 5);
    // Clearing also works on a system whose emission has already been stopped.
    p.stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p.particle_count(), 0);
}

TEST_F(ParticleTest, LifetimeRemovesParticles) {
    // At rate 0 the system makes nothing by itself, so the particles counted are those from
    // emit().
    ParticleSystem& p = make(0);
    p.start_lifetime = 0.5f;
    p.emit(3);
    EXPECT_EQ(p.particle_count(), 3);
    run_for(0.4);
    EXPECT_EQ(p.particle_count(), 3);
    EXPECT_NEAR(p.particles()[0].age(), 0.4f, 1e-4f);
    // 0.6 s in all, past the lifetime of 0.5 s.
    run_for(0.2);
    EXPECT_EQ(p.particle_count(), 0);
}

TEST_F(ParticleTest, PauseFreezesUntilPlay) {
    ParticleSystem& p = make(10);
    p.shape_angle = 0;
    run_for(0.5);
    // A copy, not a reference, so it can be compared with the particle after the pause.
    Vector3 first = p.particles()[0].position;
    p.pause();
    EXPECT_TRUE(p.is_paused());
    EXPECT_FALSE(p.is_playing());
    run_for(1.0);
    EXPECT_EQ(p.particle_count(), 5);
    EXPECT_EQ(p.particles()[0].position, first);
    p.play();
    EXPECT_TRUE(p.is_emitting());
    run_for(0.5);
    // 5 from before the pause and 5 after it: the paused second is not made up for.
    EXPECT_EQ(p.particle_count(), 10);
}

TEST_F(ParticleTest, EmitRespectsMaxParticles) {
    ParticleSystem& p = make(0);
    p.max_particles = 4;
    p.emit(3);
    // Only one of these three fits under the limit of 4; the rest are dropped.
    p.emit(3);
    EXPECT_EQ(p.particle_count(), 4);
    // The limit holds for particles made by the rate as well as for those from emit().
    p.emission_rate = 100;
    run_for(0.5);
    EXPECT_EQ(p.particle_count(), 4);
}

TEST_F(ParticleTest, WorldSpaceParticlesFlyAlongTheEmitterAndFall) {
    // A coarse step keeps the sums below short enough to work by hand.
    dt = 0.1;
    GameObject& go = GameObject::create("muzzle");
    go.transform().set_position_and_rotation({1, 2, 3}, Quaternion::euler(0, 90, 0)); // forward = +x
    ParticleSystem* p = go.add_component<ParticleSystem>();
    // A new system plays by default and would add particles of its own. Stopping it does not block
    // emit().
    p->stop(); // emit() alone
    p->simulation_space = ParticleSimulationSpace::World;
    p->shape_angle = 0;
    p->start_speed = 2;
    p->start_lifetime = 10;
    p->emit(1);
    EXPECT_EQ(p->particles()[0].position, Vector3(1, 2, 3));
    step(5);
    // 5 steps of 0.1 s at 2 units/s along +x.
    EXPECT_EQ(p->particles()[0].position, Vector3(2, 2, 3));
    // Moving the emitter leaves world particles where they are.
    go.transform().set_position({50, 0, 0});
    // For world space, to_world must ignore the emitter's pose; applying it would shift the
    // particle by the emitter's new position.
    EXPECT_EQ(p->to_world().multiply_point(p->particles()[0].position), Vector3(2, 2, 3));

    // Gravity: each step adds g dt to the velocity, then moves; after n steps y falls
    // g dt^2 n (n + 1) / 2 = 9.81 * 0.01 * 15 for n = 5.
    p->clear();
    // The old particle was cleared above, so index 0 is the new one, which starts at the emitter's
    // height of 0.
    p->start_speed = 0;
    p->gravity_modifier = 1;
    p->emit(1);
    step(5);
    // The smooth formula g t^2 / 2 would give only 1.2263 for 0.5 s. The check therefore pins the
    // order of the step: velocity first, then position.
    EXPECT_NEAR(p->particles()[0].position.y, 0 - 1.4715f, 1e-4f);
}

TEST_F(ParticleTest, LocalSpaceParticlesMoveWithTheEmitter) {
    ParticleSystem& p = make(0);
    p.shape_angle = 0;
    p.start_speed = 1;
    p.emit(1);
    run_for(1.0);
    EXPECT_NEAR(p.particles()[0].position.z, 1, 1e-3f);
    // Positions are stored relative to the emitter, so moving it carries (0, 0, 1) along to (0,
    // 10, 1).
    p.transform().set_position({0, 10, 0});
    EXPECT_TRUE((p.to_world().multiply_point(p.particles()[0].position) - Vector3(0, 10, 1)).magnitude() <
                1e-3f);
}

TEST_F(ParticleTest, DirectionsStayInsideTheCone) {
    ParticleSystem& p = make(0);
    p.shape_angle = 30;
    p.emit(200);
    float widest = 0;
    for (const Particle& q : p.particles()) {
        float a = Vector3::angle(q.velocity, Vector3::forward());
        // The extra 0.01 degrees allows for rounding at the rim of the cone.
        EXPECT_LE(a, 30.01f);
        widest = std::max(widest, a);
        // Spreading changes only the direction; the speed stays at the default of 5.
        EXPECT_NEAR(q.velocity.magnitude(), 5, 1e-4f);
    }
    EXPECT_GT(widest, 20); // the cone is filled, not a line
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    // Copies the velocities out, so they can still be compared after the system and its engine are
    // gone.
    auto velocities = [](ParticleSystem& p) {
        std::vector<Vector3> v;
        for (const Particle& q : p.particles())
            v.push_back(q.velocity);
        return v;
    };
    ParticleSystem& a = make(20, "a");
    ParticleSystem& b = make(20, "b");
    ParticleSystem& c = make(20, "c");
    // The seeds are set while the systems are already playing but before their first step, so they
    // must still count for the first particle.
    for (ParticleSystem* p : {&a, &b})
        p->use_auto_random_seed = false, p->random_seed = 7;
    c.use_auto_random_seed = false;
    c.random_seed = 8;
    run_for(1.0);
    // Stops here if nothing was emitted, since two empty lists would compare equal.
    ASSERT_EQ(a.particle_count(), 20);
    EXPECT_EQ(velocities(a), velocities(b));
    EXPECT_NE(velocities(a), velocities(c));

    // Automatic seeds come from the engine's generator: reseeding it repeats a run.
    auto run = [&] {
        // The old engine has to go first: the assignment alone would build the new engine while
        // the old one still exists.
        engine.reset();
        engine = std::make_unique<Engine>(test::headless_backends());
        // Seeded after the engine is built and before the system is made, so both runs draw from
        // the generator at the same point.
        global_random().seed(42);
        ParticleSystem& p = make(20);
        run_for(1.0);
        return velocities(p);
    };
    std::vector<Vector3> first = run();
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    ParticleSystem& parent = make(10, "parent");
    ParticleSystem& child = make(10, "child", &parent.transform());
    // Both systems are already playing, so changing this flag does not stop them; the stop() below
    // does that, for parent and child.
    parent.play_on_awake = child.play_on_awake = false;
    parent.stop();
    EXPECT_TRUE(child.is_stopped());
    parent.play(false);
    EXPECT_TRUE(child.is_stopped());
    // The parent is playing already, yet the call must still pass on to the child.
    parent.play();
    EXPECT_TRUE(child.is_playing());
}

TEST_F(ParticleTest, DeactivatingClearsAndPlayOnAwakeReplays) {
    ParticleSystem& p = make(10);
    run_for(0.5);
    // Clearing happens at once: no step runs before the checks.
    p.game_object().set_active(false);
    EXPECT_EQ(p.particle_count(), 0);
    EXPECT_TRUE(p.is_stopped());
    p.game_object().set_active(true);
    EXPECT_TRUE(p.is_playing());

    GameObject& quiet = GameObject::create("quiet");
    // The object is inactive before the component is added, which leaves time to turn
    // play_on_awake off before the system first wakes. On an active object it would already be
    // playing.
    quiet.set_active(false);
    ParticleSystem* q = quiet.add_component<ParticleSystem>();
    q->play_on_awake = false;
    quiet.set_active(true);
    EXPECT_TRUE(q->is_stopped());
}

} // namespace
