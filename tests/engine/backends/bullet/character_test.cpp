#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.hpp"

namespace tf {
namespace {

using test::near;

constexpr float dt = 0.02f;
// Default character: radius 0.5, height 2, centre (0, 1, 0), skin 0.08. Standing on ground its feet
// are the skin width above it (plus a millimetre of contact offset); against a wall its axis is
// radius + skin from the wall.
constexpr float rest = 0.08f;
constexpr float reach = 0.58f;
constexpr float tolerance = 0.005f;

class Character : public test::PhysicsTest {
protected:
    Character() { floor = box({0, -0.5f, 0}, {50, 0.5f, 50}); }

    CharacterId character(Vector3 position) {
        CharacterDesc d;
        d.position = position;
        d.user = 5;
        return world->create_character(d);
    }

    /// n moves of `motion` each, one physics step after each, as a game frame would.
    void walk(CharacterId id, Vector3 motion, int n) {
        for (int i = 0; i < n; ++i) {
            world->move_character(id, motion, dt);
            world->step(dt);
        }
    }

    /// A ramp rising from height 0 at x = 2 along +x at `degrees`, 10 wide in z.
    void ramp(float degrees) {
        float rise = 6 * std::tan(degrees * 3.14159265f / 180);
        MeshShape mesh;
        mesh.vertices = {{2, 0, -5}, {8, rise, -5}, {8, rise, 5}, {2, 0, 5}};
        mesh.indices = {0, 2, 1, 0, 3, 2};
        BodyDesc d;
        d.shape.geometry = mesh;
        world->create_body(d);
    }

    BodyId floor;
};

TEST_F(Character, LandsOnTheFloorAndIsGrounded) {
    CharacterId c = character({0, 0.5f, 0});
    EXPECT_FALSE(world->is_grounded(c));
    EXPECT_EQ(world->move_character(c, {0, -1, 0}, dt), CollisionFlags::Below);
    EXPECT_TRUE(world->is_grounded(c));
    EXPECT_TRUE(near(position(c), {0, rest, 0}, tolerance));
    // Velocity is what was really moved: 0.42 of the metre asked for, over 0.02 s.
    EXPECT_NEAR(world->character_velocity(c).y, -(0.5f - rest) / dt, tolerance / dt);

    // Standing still without pushing down touches nothing.
    EXPECT_EQ(world->move_character(c, {0, 0, 0}, dt), CollisionFlags::None);
    EXPECT_FALSE(world->is_grounded(c));
}

TEST_F(Character, FallsUnderGravityUntilGrounded) {
    CharacterId c = character({0, 3, 0});
    float vy = 0;
    for (int i = 0; i < 100; ++i) {
        vy -= 20 * dt;
        world->move_character(c, {0, vy * dt, 0}, dt);
        world->step(dt);
        if (world->is_grounded(c)) vy = -1;
    }
    EXPECT_TRUE(world->is_grounded(c));
    EXPECT_TRUE(near(position(c), {0, rest, 0}, tolerance));
}

TEST_F(Character, WalksOnFlatGroundAtTheAskedSpeed) {
    CharacterId c = character({0, rest, 0});
    walk(c, {0.1f, -0.05f, 0}, 20);
    EXPECT_TRUE(near(position(c), {2, rest, 0}, tolerance));
    EXPECT_TRUE(near(world->character_velocity(c), {5, 0, 0}, tolerance / dt));
    EXPECT_TRUE(world->is_grounded(c));
}

TEST_F(Character, SlidesAlongAWall) {
    box({2.5f, 2, 0}, {0.5f, 2, 20}); // face at x = 2
    CharacterId c = character({0, rest, 0});
    bool touched = false;
    for (int i = 0; i < 30; ++i) {
        touched |= has(world->move_character(c, {0.1f, -0.05f, 0.1f}, dt), CollisionFlags::Sides);
        world->step(dt);
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(near(position(c), {2 - reach, rest, 3}, tolerance));
    // Along the wall it keeps the full speed of the motion's wall component.
    EXPECT_TRUE(near(world->character_velocity(c), {0, 0, 5}, tolerance / dt));
}

TEST_F(Character, CannotPassThroughAThinWall) {
    box({2.05f, 2, 0}, {0.05f, 2, 20}); // 10 cm thick, from x = 2 to 2.1
    for (Vector3 motion : {Vector3{10, 0, 0}, Vector3{10, -0.1f, 3}, Vector3{50, 0, 0.5f}}) {
        CharacterId c = character({0, rest, 0});
        world->move_character(c, motion, dt);
        EXPECT_LE(position(c).x, 2 - reach + tolerance) << motion;
        EXPECT_NEAR(position(c).z, motion.z, tolerance) << motion;
        world->destroy_body(c);
    }
    // Nor through the floor, however fast it falls.
    CharacterId c = character({0, rest, 0});
    world->move_character(c, {0, -100, 0}, dt);
    EXPECT_NEAR(position(c).y, rest, tolerance);
}

TEST_F(Character, StepsUpLowLedgesOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case k : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}}) {
        BodyId ledge = box({6, k.height / 2, 0}, {4, k.height / 2, 5}); // from x = 2 on
        CharacterId c = character({0, rest, 0});
        walk(c, {0.1f, -0.2f, 0}, 40);
        if (k.climbs) {
            EXPECT_NEAR(position(c).x, 4, tolerance) << k.height;
            EXPECT_NEAR(position(c).y, k.height + rest, tolerance) << k.height;
        } else {
            // Stopped where the capsule's round bottom meets the ledge's edge, still on the floor.
            float bottom_centre = rest + reach;
            float edge_reach =
                std::sqrt(reach * reach - (bottom_centre - k.height) * (bottom_centre - k.height));
            EXPECT_LT(position(c).x, 2 - edge_reach + tolerance) << k.height;
            EXPECT_GT(position(c).x, 2 - reach - tolerance) << k.height;
            EXPECT_NEAR(position(c).y, rest, tolerance) << k.height;
        }
        EXPECT_TRUE(world->is_grounded(c)) << k.height;
        world->destroy_body(c);
        world->destroy_body(ledge);
    }
}

TEST_F(Character, ClimbsGentleSlopesButNotSteepOnes) {
    ramp(30);
    CharacterId c = character({0, rest, 0});
    walk(c, {0.1f, -0.2f, 0}, 40);
    // Near x = 4 on a 30 degree ramp from x = 2 (the foot of the ramp costs a little headway): ground
    // at 2 tan 30; the capsule's round bottom stands off the slope by its skin along the normal.
    EXPECT_NEAR(position(c).x, 4, 0.05f);
    float ground = 2 * std::tan(3.14159265f / 6);
    EXPECT_GT(position(c).y, ground);
    EXPECT_LT(position(c).y, ground + 0.2f);
    EXPECT_TRUE(world->is_grounded(c));
}

TEST_F(Character, SteepSlopeStopsTheClimb) {
    ramp(60);
    CharacterId c = character({0, rest, 0});
    walk(c, {0.1f, -0.2f, 0}, 40);
    EXPECT_LT(position(c).x, 2.2f);
    EXPECT_LT(position(c).y, 0.3f);
}

TEST_F(Character, CeilingStopsAJump) {
    box({0, 3, 0}, {5, 0.5f, 5}); // underside at y = 2.5
    CharacterId c = character({0, rest, 0});
    CollisionFlags flags = world->move_character(c, {0, 1, 0}, dt);
    EXPECT_TRUE(has(flags, CollisionFlags::Above));
    // The capsule top (feet + 2) keeps the skin width below the ceiling.
    EXPECT_NEAR(position(c).y, 2.5f - 2 - rest, tolerance);
}

TEST_F(Character, StandsOnAHeightField) {
    world->destroy_body(floor);
    HeightFieldShape hf;
    hf.width = 9;
    hf.depth = 9;
    hf.heights.assign(81, 2.0f);
    hf.cell_x = hf.cell_z = 2;
    BodyDesc d;
    d.shape.geometry = hf;
    d.position = {-8, 0, -8};
    world->create_body(d);
    CharacterId c = character({0, 4, 0});
    walk(c, {0.05f, -0.5f, 0}, 20);
    EXPECT_TRUE(world->is_grounded(c));
    EXPECT_TRUE(near(position(c), {1, 2 + rest, 0}, tolerance));
}

TEST_F(Character, IsPushedOutOfAKinematicBodyThatMovesIntoIt) {
    CharacterId c = character({0, rest, 0});
    world->move_character(c, {0, -0.1f, 0}, dt);
    BodyId door = box({1.3f, 1, 0}, {1, 1, 2}, BodyKind::Kinematic); // face at x = 0.3
    world->move_character(c, {0, -0.1f, 0}, dt);
    EXPECT_NEAR(position(c).x, 0.3f - reach, tolerance);
    EXPECT_TRUE(world->is_grounded(c));
    (void)door;
}

TEST_F(Character, IsAColliderForRaysAndIgnoresDynamicBodies) {
    CharacterId c = character({0, rest, 0});
    auto hit = world->raycast({-5, 1, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, c);
    EXPECT_EQ(hit->user, 5u);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    // A dynamic crate in the way does not stop the character (the crate is pushed by the step).
    BodyDesc crate;
    crate.shape.geometry = BoxShape{{0.25f, 0.25f, 0.25f}};
    crate.position = {1.5f, 0.25f, 0};
    crate.kind = BodyKind::Dynamic;
    world->create_body(crate);
    walk(c, {0.1f, -0.1f, 0}, 20);
    EXPECT_NEAR(position(c).x, 2, tolerance);

    // Teleporting with set_pose.
    world->set_pose(c, {10, rest, 10}, Quaternion::euler(0, 90, 0));
    EXPECT_TRUE(near(position(c), {10, rest, 10}, 1e-5f));
    EXPECT_EQ(rotation(c), Quaternion::euler(0, 90, 0));
    EXPECT_NEAR(world->raycast({10, 5, 10}, {0, -1, 0}, 10)->point.y, rest + 2, 1e-3f);
}

} // namespace
} // namespace tf
