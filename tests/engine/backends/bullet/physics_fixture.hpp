/*
 * Gives physics tests a base fixture: a test builds bodies with the shape helpers, moves the world
 * on with steps, then checks ray hits or poses read back by id. GoogleTest makes a new fixture
 * object for each test, so bodies and ids never carry over from one test to the next.
 */
#pragma once
// A fresh Bullet world per test, with helpers that build the usual bodies in one line.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/backends/bullet/bullet_physics_world.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {

/// Component-wise near-equality for test messages that show both vectors.
inline ::testing::AssertionResult near(Vector3 a, Vector3 b, float tolerance) {
    // The bound is inclusive, and a NaN component fails because its comparison is false.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { install_failure_hooks(); }

    // Sizes are half extents: {1, 1, 1} at z = 10 spans z = 9 to 11.
    BodyId box(Vector3 position, Vector3 half_extents, BodyKind kind = BodyKind::Static,
               std::uint64_t user = 0, std::uint32_t layer = 0,
               Quaternion rotation = Quaternion::identity()) {
        BodyDesc d;
        d.shape.geometry = BoxShape{half_extents};
        d.position = position;
        d.rotation = rotation;
        d.kind = kind;
        d.user = user;
        d.layer = layer;
        return world->create_body(std::move(d));
    }

    BodyId sphere(Vector3 position, float radius, BodyKind kind = BodyKind::Static, std::uint64_t user = 0) {
        BodyDesc d;
        d.shape.geometry = SphereShape{radius};
        d.position = position;
        d.kind = kind;
        d.user = user;
        return world->create_body(std::move(d));
    }

    // Raycasts pass through this body unless they ask for trigger hits.
    BodyId trigger_box(Vector3 position, Vector3 half_extents, BodyKind kind = BodyKind::Static,
                       std::uint64_t user = 0) {
        BodyDesc d;
        d.shape.geometry = BoxShape{half_extents};
        d.position = position;
        d.kind = kind;
        d.is_trigger = true;
        d.user = user;
        return world->create_body(std::move(d));
    }

    Vector3 position(BodyId id) const {
        Vector3 p;
        Quaternion q;
        world->get_pose(id, p, q);
        return p;
    }
    Quaternion rotation(BodyId id) const {
        Vector3 p;
        Quaternion q;
        world->get_pose(id, p, q);
        return q;
    }

    // Simulates n * dt seconds: 5 steps at the default make 0.1 s.
    void steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world->step(dt);
    }

    // Initialized before any constructor body runs, so derived fixtures can create bodies in their
    // constructors.
    std::unique_ptr<PhysicsWorld> world = make_bullet_physics_world();
};

} // namespace tf::test
