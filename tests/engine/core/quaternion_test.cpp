#include "engine/core/quaternion.hpp"

#include <gtest/gtest.h>

namespace tf {
namespace {

// Within a hundredth of a degree per component, for euler triples.
void expect_angles(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-2f) << actual;
}

TEST(QuaternionEuler, SingleAxesTurnClockwiseLookingAlongTheAxis) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quaternion::euler(c.euler) * c.input, c.expected) << c.euler << " applied to " << c.input;
    }
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
    // Each case gives a different answer for any other order of the three turns.
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        // x: forward -> down, then y leaves down alone (y first would give right).
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        // z: right -> up, then x: up -> forward (x first would leave right, then z gives up).
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        // z: right -> up, then y leaves up alone (y first: right -> back, z leaves back).
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        // z: up -> left, x leaves left, y: left -> forward.
        {{90, 90, 90}, Vector3::up(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quaternion::euler(c.euler) * c.input, c.expected) << c.euler << " applied to " << c.input;
    }
    Quaternion composed = Quaternion::angle_axis(45, Vector3::up()) *
                          Quaternion::angle_axis(30, Vector3::right()) *
                          Quaternion::angle_axis(60, Vector3::forward());
    EXPECT_EQ(Quaternion::euler(30, 45, 60), composed);
}

TEST(QuaternionEuler, AnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{350, 100, 200}, {350, 100, 200}},
        {{-90 + 5, 270, 5}, {275, 270, 5}},
        {{0, -30, 0}, {0, 330, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{0, 0, 720.5f}, {0, 0, 0.5f}},
        // x beyond 90 is reported the other way round: the same rotation as (80, 180, 180).
        {{100, 0, 0}, {80, 180, 180}},
        // Gimbal lock: z folds into y.
        {{90, 30, 0}, {90, 30, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::euler(c.in).euler_angles();
        expect_angles(e, c.out);
        EXPECT_EQ(Quaternion::euler(e), Quaternion::euler(c.in)) << c.in;
    }
    // Locked with both y and z: only the combined turn survives, reported with z = 0.
    Quaternion locked = Quaternion::euler(90, 30, 20);
    Vector3 e = locked.euler_angles();
    EXPECT_NEAR(e.x, 90, 1e-2f);
    EXPECT_EQ(e.z, 0);
    EXPECT_EQ(Quaternion::euler(e), locked);
    expect_angles(Quaternion::identity().euler_angles(), {0, 0, 0});
}

TEST(QuaternionLookRotation, PointsForwardAndKeepsUpright) {
    EXPECT_EQ(Quaternion::look_rotation(Vector3::forward()), Quaternion::identity());
    EXPECT_EQ(Quaternion::look_rotation(Vector3::right()), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(Quaternion::look_rotation({0, -1, 1}), Quaternion::euler(45, 0, 0));
    EXPECT_EQ(Quaternion::look_rotation(Vector3::zero()), Quaternion::identity());

    const Vector3 directions[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.01f}, {3, 0, -3}};
    for (Vector3 d : directions) {
        Quaternion q = Quaternion::look_rotation(d);
        EXPECT_EQ(q * Vector3::forward(), d.normalized()) << d;
        EXPECT_NEAR((q * Vector3::right()).y, 0, 1e-5f) << d; // no roll
        EXPECT_GT((q * Vector3::up()).y, 0) << d;
    }
    // A custom up rolls the view: up along +x means a quarter turn about z.
    Quaternion rolled = Quaternion::look_rotation(Vector3::forward(), Vector3::right());
    EXPECT_EQ(rolled * Vector3::up(), Vector3::right());
    EXPECT_EQ(rolled * Vector3::forward(), Vector3::forward());
    // Looking straight up still gives a valid rotation.
    EXPECT_EQ(Quaternion::look_rotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(QuaternionFromTo, TurnsOneDirectionIntoAnother) {
    const std::pair<Vector3, Vector3> cases[] = {{Vector3::forward(), Vector3::right()},
                                                 {Vector3::up(), Vector3::down()},
                                                 {Vector3::right(), Vector3::left()},
                                                 {{1, 2, 3}, {-2, 0, 1}},
                                                 {{0, 0, 5}, {0, 0, 1}}};
    for (auto [from, to] : cases) {
        EXPECT_EQ(Quaternion::from_to_rotation(from, to) * from.normalized(), to.normalized()) << from << to;
    }
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::from_to_rotation({1, 0, 0}, {1, 1, 0})),
                45, 1e-3f);
}

TEST(QuaternionSlerp, MidpointShortArcAndClamp) {
    Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    EXPECT_EQ(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
    EXPECT_EQ(Quaternion::slerp(a, b, 0.25f), Quaternion::euler(0, 22.5f, 0));
    EXPECT_EQ(Quaternion::slerp(a, b, 2), b);
    EXPECT_EQ(Quaternion::slerp(a, b, -1), a);
    EXPECT_EQ(Quaternion::slerp_unclamped(a, b, 2), Quaternion::euler(0, 180, 0));
    // The same rotation written as -q still takes the short way.
    Quaternion neg_b{-b.x, -b.y, -b.z, -b.w};
    EXPECT_EQ(Quaternion::slerp(a, neg_b, 0.5f), Quaternion::euler(0, 45, 0));
    // From 350 to 10 degrees passes through 0, not 180.
    EXPECT_EQ(Quaternion::slerp(Quaternion::euler(0, 350, 0), Quaternion::euler(0, 10, 0), 0.5f),
              Quaternion::identity());
    // Normalized lerp agrees at the midpoint of a symmetric pair.
    EXPECT_EQ(Quaternion::lerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
    EXPECT_EQ(Quaternion::lerp(a, b, 3), b);
}

TEST(QuaternionAngle, DegreesBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::euler(0, 90, 0), 90},
        {Quaternion::euler(0, 10, 0), Quaternion::euler(0, 350, 0), 20},
        {Quaternion::identity(), Quaternion::euler(0, 180, 0), 180},
        {Quaternion::identity(), {0, 0, 0, -1}, 0}, // -identity is no turn at all
        {Quaternion::euler(30, 40, 50), Quaternion::euler(30, 40, 50), 0},
        {Quaternion::identity(), Quaternion::angle_axis(0.01f, Vector3::up()), 0.01f},
        {Quaternion::euler(90, 0, 0), Quaternion::euler(0, 90, 0), 120},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Quaternion::angle(c.a, c.b), c.degrees, 1e-3f) << c.a << c.b;
}

TEST(QuaternionRotateTowards, StepsByAtMostTheLimit) {
    Quaternion target = Quaternion::euler(0, 90, 0);
    EXPECT_EQ(Quaternion::rotate_towards(Quaternion::identity(), target, 30), Quaternion::euler(0, 30, 0));
    Quaternion reached = Quaternion::rotate_towards(Quaternion::identity(), target, 200);
    EXPECT_EQ(reached, target);
    EXPECT_EQ(Quaternion::rotate_towards(target, target, 5), target);
}

TEST(Quaternion, InverseAngleAxisAndEquality) {
    Quaternion q = Quaternion::euler(12, -70, 33);
    Vector3 v{1, -2, 0.5f};
    EXPECT_EQ(q * inverse(q), Quaternion::identity());
    EXPECT_EQ(inverse(q) * (q * v), v);
    EXPECT_EQ(Quaternion::angle_axis(90, {0, 2, 0}) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::angle_axis(45, Vector3::zero()), Quaternion::identity());

    float degrees;
    Vector3 axis;
    Quaternion::angle_axis(75, Vector3(1, 1, 0)).to_angle_axis(degrees, axis);
    EXPECT_NEAR(degrees, 75, 1e-3f);
    EXPECT_EQ(axis, Vector3(1, 1, 0).normalized());

    EXPECT_TRUE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w})); // same rotation
    EXPECT_FALSE(q == q * Quaternion::euler(0, 1, 0));
    EXPECT_EQ((Quaternion{0, 0, 0, 2}).normalized(), Quaternion::identity());
    EXPECT_EQ((Quaternion{0, 0, 0, 0}).normalized(), Quaternion::identity());
}

} // namespace
} // namespace tf
