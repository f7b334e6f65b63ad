/*
 * Runs bodies through a physics world one fixed step at a time and compares poses and velocities
 * with values worked out by hand. A test creates bodies, changes settings or adds forces, steps
 * the world, then reads the state back, so each expected number depends on how many steps came
 * before. Gravity tests share one closed formula for the height after n steps, which holds only
 * for a body that starts at rest and is not damped. Other tests watch the list of moved bodies,
 * which goes empty once nothing moves, and the last one feeds in bad settings and stale ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.hpp"

namespace tf {
namespace {

using test::near;

// The step length enters every expected value below, so it has to equal the step that the steps()
// helper uses; otherwise the formulas and the simulation drift apart.
constexpr float dt = 0.02f;
constexpr float g = 9.81f;

/// Height after n steps of semi-implicit Euler from rest: v_k = -g k dt, y_n = y0 - g dt² n(n+1)/2.
float fallen(float y0, int n) {
    // The sum 1 + 2 + ... + n gives n(n+1)/2. With g dt² = 0.003924, ten steps fall 55 × 0.003924
    // = 0.2158. The product starts with floats, so n * (n + 1) is never formed as an integer.
    return y0 - g * dt * dt * n * (n + 1) / 2.0f;
}

class RigidBody : public test::PhysicsTest {
protected:
    // Both dampings are set to zero because the expected values leave out drag. The radius of 0.5
    // is what makes a ball rest at y = 0.5 on a floor whose top is at 0.
    BodyId dynamic_sphere(Vector3 position, float mass = 1.0f) {
        BodyDesc d;
        d.shape.geometry = SphereShape{0.5f};
        d.position = position;
        d.kind = BodyKind::Dynamic;
        d.mass = mass;
        d.linear_damping = 0;
        d.angular_damping = 0;
        return world->create_body(d);
    }
};

// Heights are checked after 1, 10 and 50 steps in total. The tolerance of 1e-3 is far tighter than
// the gap to the continuous formula: after 50 steps the discrete fall is 5.003, while g t²/2 gives
// 4.905.
TEST_F(RigidBody, FreeFallFollowsTheDiscreteFormula) {
    EXPECT_TRUE(near(world->gravity(), {0, -9.81f, 0}, 0));
    BodyId ball = dynamic_sphere({3, 100, -2});
    int done = 0;
    for (int n : {1, 10, 50}) {
        // The loop values are totals, so only the difference is stepped: 1, then 9, then 40.
        steps(n - done);
        done = n;
        EXPECT_NEAR(position(ball).y, fallen(100, n), 1e-3f) << n;
    }
    // Fifty steps of 0.02 make one second, so the speed is 9.81 downwards.
    EXPECT_NEAR(world->linear_velocity(ball).y, -g * 50 * dt, 1e-3f);
    // The y value is compared with itself, which leaves x and z as the real check: a vertical fall
    // must not drift sideways.
    EXPECT_TRUE(near(position(ball), {3, position(ball).y, -2}, 1e-6f));
}

TEST_F(RigidBody, GravitySwitchesAndWorldGravity) {
    BodyId floating = dynamic_sphere({0, 10, 0});
    BodyId falling = dynamic_sphere({5, 10, 0});
    // Only this body loses gravity; the other one falls in the same steps and shows that the
    // world's gravity is still on.
    world->set_use_gravity(floating, false);
    steps(10);
    EXPECT_NEAR(position(floating).y, 10, 1e-5f);
    EXPECT_NEAR(position(falling).y, fallen(10, 10), 1e-3f);

    world->set_gravity({2, 0, 0});
    // Clears the speed gained in the first ten steps so that the next phase starts from rest
    // again, as the formula requires.
    world->set_linear_velocity(falling, {0, 0, 0});
    steps(5);
    EXPECT_NEAR(position(floating).x, 0, 1e-5f);
    // The same discrete sum along x: five steps give 1 + 2 + 3 + 4 + 5 = 15, so the ball ends at 5
    // + 2 × 0.0004 × 15 = 5.012.
    EXPECT_NEAR(position(falling).x, 5 + 2 * dt * dt * 15, 1e-4f);
}

TEST_F(RigidBody, StaticColliderTurnedDynamicFalls) {
    // A shot flying creature: its collider sits still until the body becomes dynamic.
    BodyId body = box({0, 20, 0}, {0.5f, 0.5f, 0.5f});
    steps(10);
    EXPECT_NEAR(position(body).y, 20, 1e-6f);
    world->add_force(body, {0, 1000, 0}, ForceMode::Impulse); // ignored while static
    // A static body that was pushed must not show up as moved either.
    EXPECT_TRUE(world->moved_bodies().empty());

    world->set_kind(body, BodyKind::Dynamic);
    EXPECT_EQ(world->kind(body), BodyKind::Dynamic);
    steps(25);
    // Also proves that the impulse given while static was dropped and not saved up: any starting
    // speed would break the formula, which puts the body at 20 - 325 × 0.003924 = 18.725.
    EXPECT_NEAR(position(body).y, fallen(20, 25), 1e-3f);
    EXPECT_EQ(world->moved_bodies(), std::vector<BodyId>{body});

    // And back to kinematic: it stays where it is.
    world->set_kind(body, BodyKind::Kinematic);
    // Read after the switch and before stepping. The body was falling at 25 × 0.02 × 9.81 = 4.905,
    // so a speed that survived the switch would move it by about 0.098 in a single step.
    float y = position(body).y;
    steps(10);
    EXPECT_NEAR(position(body).y, y, 1e-6f);
}

TEST_F(RigidBody, ForceModesOverOneStep) {
    // Mass 2, no gravity, 10 units along x in each mode; velocity after one step of 0.02.
    struct Case {
        ForceMode mode;
        float velocity;
    };
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the
    // step. That gives 0.1, 0.2, 5 and 10, four different values, so a mix-up of two modes cannot
    // pass.
    const Case cases[] = {
        {ForceMode::Force, 10 / 2.0f * dt},
        {ForceMode::Acceleration, 10 * dt},
        {ForceMode::Impulse, 10 / 2.0f},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        // Each case gets its own body at the origin, and the destroy at the end of the loop keeps
        // it from colliding with the next one.
        BodyId body = dynamic_sphere({0, 0, 0}, 2);
        world->set_use_gravity(body, false);
        world->add_force(body, {10, 0, 0}, c.mode);
        world->step(dt);
        EXPECT_NEAR(world->linear_velocity(body).x, c.velocity, 1e-4f) << int(c.mode);
        // The new velocity already moves the body within the same step: for Force that is 0.1 ×
        // 0.02 = 0.002. Moving with the old velocity would leave it at 0.
        EXPECT_NEAR(position(body).x, c.velocity * dt, 1e-5f) << int(c.mode);
        // Forces last one step only; impulses are a one-off change.
        world->step(dt);
        // If the force were kept, the Force case would read 0.2 here instead of 0.1.
        EXPECT_NEAR(world->linear_velocity(body).x, c.velocity, 1e-4f) << int(c.mode);
        world->destroy_body(body);
    }
}

TEST_F(RigidBody, TorqueOnACubeWithFrozenAxes) {
    // Unit cube of mass 1: inertia 1/6 about every axis, so a torque of 1 for one step gives 6 × 0.02.
    BodyDesc d;
    d.shape.geometry = BoxShape{{0.5f, 0.5f, 0.5f}};
    d.kind = BodyKind::Dynamic;
    d.use_gravity = false;
    d.angular_damping = 0;
    // Torque is applied about all three axes below, but with X and Z frozen only the Y part may
    // have an effect.
    d.constraints = Freeze::RotationX | Freeze::RotationZ;
    BodyId cube = world->create_body(d);
    world->add_torque(cube, {1, 1, 1}, ForceMode::Force);
    world->step(dt);
    // 6 × 0.02 = 0.12 about Y.
    EXPECT_TRUE(near(world->angular_velocity(cube), {0, 6 * dt, 0}, 1e-3f));
    world->add_torque(cube, {0, 2, 0}, ForceMode::Acceleration);
    world->step(dt);
    // Acceleration skips the inertia, so 2 × 0.02 = 0.04 is added to the 0.12 from before.
    EXPECT_NEAR(world->angular_velocity(cube).y, 6 * dt + 2 * dt, 1e-3f);
    world->add_torque(cube, {3, 0.5f, 3}, ForceMode::VelocityChange);
    // Read without a step in between: VelocityChange must be visible at once, giving 0.16 + 0.5 =
    // 0.66.
    EXPECT_TRUE(near(world->angular_velocity(cube), {0, 8 * dt + 0.5f, 0}, 1e-3f));
    steps(10);
    Vector3 e = rotation(cube).euler_angles();
    // Angles may come back just below 360 instead of near 0, so they are wrapped to the range
    // around zero first: 359.9995 becomes 179.9995 after fmod, then -0.0005.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 1e-3f);
    // Ten steps at 0.66 radians per second turn the cube by 0.132 radians, about 7.6 degrees, well
    // past the limit of 1.
    EXPECT_GT(std::fabs(std::fmod(e.y + 180, 360) - 180), 1.0f);
}

TEST_F(RigidBody, FrozenRotationKeepsABoxUprightOnASlope) {
    // A box dropped flat onto ground tilted 30 degrees tips over to lie on it, unless its rotation is
    // frozen.
    for (Freeze constraints : {Freeze::None, Freeze::Rotation}) {
        // Each case builds a separate world so that the first box and slope cannot affect the
        // second run.
        auto local = make_bullet_physics_world();
        BodyDesc ground;
        ground.shape.geometry = BoxShape{{10, 0.5f, 10}};
        ground.rotation = Quaternion::euler(0, 0, 30);
        local->create_body(ground);
        BodyDesc d;
        d.shape.geometry = BoxShape{{0.5f, 0.5f, 0.5f}};
        d.position = {0, 2, 0};
        d.kind = BodyKind::Dynamic;
        d.constraints = constraints;
        BodyId b = local->create_body(d);
        for (int i = 0; i < 100; ++i)
            local->step(dt);
        Vector3 p;
        Quaternion q;
        local->get_pose(b, p, q);
        // The angle to the identity rotation covers tilt about any axis. The free box should end
        // near the slope's 30 degrees, so 20 leaves room for settling.
        float tilt = Quaternion::angle(q, Quaternion::identity());
        if (constraints == Freeze::None)
            EXPECT_GT(tilt, 20.0f);
        else
            EXPECT_NEAR(tilt, 0, 1e-3f);
    }
}

// The frozen axis must swallow both the given upward speed of 7 and gravity, which stays on, while
// x moves freely: 10 × 0.02 × 1 = 0.2.
TEST_F(RigidBody, FrozenPositionAxis) {
    BodyId ball = dynamic_sphere({0, 5, 0});
    world->set_constraints(ball, Freeze::PositionY);
    world->set_linear_velocity(ball, {1, 7, 0});
    steps(10);
    EXPECT_TRUE(near(position(ball), {10 * dt, 5, 0}, 1e-4f));
    EXPECT_TRUE(near(world->linear_velocity(ball), {1, 0, 0}, 1e-5f));
}

TEST_F(RigidBody, DampingDividesVelocityEachStep) {
    BodyId ball = dynamic_sphere({0, 0, 0});
    world->set_use_gravity(ball, false);
    world->set_damping(ball, 2.0f, 0.0f);
    world->set_linear_velocity(ball, {10, 0, 0});
    steps(25);
    // Each step divides the speed by 1 + 2 × 0.02 = 1.04, which leaves 3.751 after 25 steps.
    // Multiplying by 1 - 0.04 would give 3.604 and exponential decay 3.679, so the tolerance tells
    // the three apart.
    EXPECT_NEAR(world->linear_velocity(ball).x, 10 / std::pow(1 + 2 * dt, 25.0f), 1e-3f);
}

TEST_F(RigidBody, RestsOnTheFloorAndFallsAsleep) {
    box({0, -0.5f, 0}, {10, 0.5f, 10});
    BodyId ball = dynamic_sphere({0, 2, 0});
    // The ball drops 1.5 and lands after about 28 steps, so at 50 it lies on the floor but is
    // still awake and still listed as moved.
    steps(50);
    EXPECT_NEAR(position(ball).y, 0.5f, 0.02f);
    EXPECT_EQ(world->moved_bodies(), std::vector<BodyId>{ball});
    steps(200);
    // Sleeping is seen only through the empty list; the position check after it makes sure the
    // ball did not sink while it settled.
    EXPECT_TRUE(world->moved_bodies().empty());
    EXPECT_NEAR(position(ball).y, 0.5f, 0.02f);
    // A push wakes it.
    world->add_force(ball, {0, 5, 0}, ForceMode::VelocityChange);
    world->step(dt);
    EXPECT_EQ(world->moved_bodies(), std::vector<BodyId>{ball});
}

TEST_F(RigidBody, KinematicVelocityComesFromItsMoves) {
    BodyId platform = box({0, 0, 0}, {1, 0.1f, 1}, BodyKind::Kinematic);
    world->move_kinematic(platform, {0.1f, 0, 0}, Quaternion::identity());
    world->step(dt);
    // The velocity is derived from the move: 0.1 in one step of 0.02 is 5 per second.
    EXPECT_TRUE(near(world->linear_velocity(platform), {5, 0, 0}, 1e-3f));
    // set_pose is a teleport and must not count as motion. Taken as a move, the jump from 0.1 to 5
    // would read as 4.9 / 0.02 = 245.
    world->set_pose(platform, {5, 0, 0}, Quaternion::identity());
    world->step(dt);
    EXPECT_TRUE(near(world->linear_velocity(platform), {0, 0, 0}, 1e-3f));
    // Kinematic bodies ignore forces.
    world->add_force(platform, {0, 100, 0}, ForceMode::VelocityChange);
    world->step(dt);
    EXPECT_TRUE(near(position(platform), {5, 0, 0}, 1e-6f));
}

TEST_F(RigidBody, KinematicBodyPushesADynamicOne) {
    box({0, -0.5f, 0}, {20, 0.5f, 20});
    BodyId ball = dynamic_sphere({0, 0.5f, 0});
    BodyId pusher = box({-2, 1, 0}, {0.5f, 1, 1}, BodyKind::Kinematic);
    for (int i = 1; i <= 100; ++i) {
        // The target is computed from the start each time, so rounding does not add up. The
        // pusher's front face is 0.5 ahead of its centre and reaches the ball at x = -0.5, around
        // step 20; it ends at 3.5.
        world->move_kinematic(pusher, {-2 + 0.05f * i, 1, 0}, Quaternion::identity());
        world->step(dt);
    }
    EXPECT_GT(position(ball).x, 1.0f);
}

TEST_F(RigidBody, DisabledBodyStopsAndResumes) {
    BodyId ball = dynamic_sphere({0, 10, 0});
    steps(5);
    world->set_enabled(ball, false);
    EXPECT_FALSE(world->is_enabled(ball));
    float y = position(ball).y;
    steps(10);
    // Compared exactly, since a disabled body must not be integrated at all, not even by a tiny
    // amount.
    EXPECT_EQ(position(ball).y, y);
    EXPECT_TRUE(world->moved_bodies().empty());
    world->set_enabled(ball, true);
    world->step(dt);
    EXPECT_LT(position(ball).y, y);
}

TEST_F(RigidBody, BadSettingsAreReportedAndReplaced) {
    // Declared before create_body so that it is in place when the reports are made.
    test::ExpectBadData bad;
    BodyDesc d;
    d.shape.geometry = SphereShape{-1};
    d.layer = 40;
    d.mass = 0;
    d.kind = BodyKind::Dynamic;
    // Three bad values in one descriptor: each must be reported by itself, so the first one found
    // must not end the checks, and a usable body must still come out.
    BodyId body = world->create_body(d);
    EXPECT_TRUE(bad.any_contains("sphere radius"));
    EXPECT_TRUE(bad.any_contains("layer 40"));
    EXPECT_TRUE(bad.any_contains("mass"));
    EXPECT_EQ(world->layer(body), 0u);
    steps(10);
    // The height does not depend on which mass replaced the zero, because free fall is the same
    // for every mass. It shows that the body really became dynamic.
    EXPECT_NEAR(position(body).y, fallen(0, 10), 1e-3f);

    // Stale and empty ids are quietly ignored.
    world->destroy_body(body);
    world->destroy_body(body);
    world->set_kind(BodyId::none, BodyKind::Dynamic);
    world->add_force(body, {1, 1, 1}, ForceMode::Force);
    Vector3 p;
    Quaternion q;
    // A stale id has no pose, which the return value tells; the user value below falls back to 0.
    EXPECT_FALSE(world->get_pose(body, p, q));
    EXPECT_EQ(world->user(body), 0u);
}

} // namespace
} // namespace tf
