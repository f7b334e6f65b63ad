/*
 * Checks Vector2 and Vector3 arithmetic against values worked out by hand. Vector equality accepts
 * a small distance, so EXPECT_EQ on whole vectors is a tolerant check; where an exact result
 * matters, components are compared one by one. The operations are pure functions of their
 * arguments except smooth_damp, which keeps its state in a velocity the caller owns and must pass
 * back on the next call.
 */
#include "engine/core/vector.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(Vector3Equality, DistanceBelowOneHundredThousandthIsEqual) {
    struct Case {
        Vector3 offset;
        bool equal;
    };
    const Case cases[] = {
        {{9e-6f, 0, 0}, true},          // squared 8.1e-11
        {{1.1e-5f, 0, 0}, false},       // squared 1.21e-10
        {{0, 0, -9e-6f}, true},         //
        {{6e-6f, 6e-6f, 6e-6f}, false}, // each component small, length 1.04e-5
        {{5e-6f, 5e-6f, 5e-6f}, true},  // length 8.7e-6
    };
    // Adding to zero does not round, so the offset compared is precisely the one in the table.
    const Vector3 base{0, 0, 0};
    for (const Case& c : cases) {
        EXPECT_EQ(base == base + c.offset, c.equal) << c.offset;
        EXPECT_EQ(base != base + c.offset, !c.equal) << c.offset;
    }
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1 + 9e-6f, 2}));
    EXPECT_FALSE((Vector2{1, 2} == Vector2{1, 2.0001f}));
}

TEST(Vector3Lerp, ClampsFractionUnlessUnclamped) {
    Vector3 a{0, 10, -4}, b{10, 20, 4};
    // A quarter of the way: 0 + 2.5, 10 + 2.5 and -4 + 0.25 * 8 = -2.
    EXPECT_EQ(Vector3::lerp(a, b, 0.25f), (Vector3{2.5f, 12.5f, -2}));
    EXPECT_EQ(Vector3::lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::lerp_unclamped(a, b, 1.5f), (Vector3{15, 25, 8}));
    EXPECT_EQ(Vector3::lerp_unclamped(a, b, -1), (Vector3{-10, 0, -12}));
    EXPECT_EQ(Vector2::lerp({0, 0}, {4, 8}, 2), (Vector2{4, 8}));
}

TEST(Vector3, LengthAndNormalization) {
    EXPECT_FLOAT_EQ((Vector3{1, 2, 2}).magnitude(), 3);
    EXPECT_FLOAT_EQ((Vector3{1, 2, 2}).sqr_magnitude(), 9);
    EXPECT_EQ((Vector3{3, 4, 0}).normalized(), (Vector3{0.6f, 0.8f, 0}));
    EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero()); // too short to have a direction
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ((Vector2{0, -5}).normalized(), Vector2::down());
    EXPECT_FLOAT_EQ(Vector3::distance({1, 1, 1}, {4, 5, 1}), 5);
}

TEST(Vector3, CrossFollowsLeftHandedAxes) {
    EXPECT_EQ(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // Swapping the operands flips the sign of the result.
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::right()), Vector3::back());
}

TEST(Vector3, AnglesInDegrees) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // A zero vector has no direction and gives 0 degrees. The last case needs precision at small
    // angles: floats just below 1 are about 6e-8 apart, which at this angle is some 0.003 degrees,
    // so an arccosine of a float dot product would miss the 1e-4 tolerance.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90}, {{1, 0, 0}, {-3, 0, 0}, 180}, {{1, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 2}, {0, 0, 5}, 0},  {{0, 0, 0}, {1, 0, 0}, 0},    {{1, 0, 0}, {1, 1e-3f, 0}, 0.0572958f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.degrees, 1e-4f) << c.from << c.to;

    // The axis decides the sign: forward to right is a positive turn about up, and forward to left
    // a negative one.
    EXPECT_NEAR(Vector3::signed_angle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::signed_angle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
    EXPECT_NEAR(Vector2::angle({1, 0}, {-1, 1}), 135, 1e-4f);
    EXPECT_NEAR(Vector2::signed_angle({1, 0}, {0, 1}), 90, 1e-4f);
    EXPECT_NEAR(Vector2::signed_angle({1, 0}, {0, -1}), -90, 1e-4f);
}

TEST(Vector3, MoveTowardsStopsAtTarget) {
    EXPECT_EQ(Vector3::move_towards({0, 0, 0}, {10, 0, 0}, 3), (Vector3{3, 0, 0}));
    // The distance is 5, so a step of 2.5 covers half of each component.
    EXPECT_EQ(Vector3::move_towards({0, 0, 0}, {3, 4, 0}, 2.5f), (Vector3{1.5f, 2, 0}));
    Vector3 target{1.25f, -7, 3};
    // The gap is 0.25 and the step 20, so the target itself must come back. Vector equality would
    // hide a tiny miss, hence the comparison by component.
    Vector3 reached = Vector3::move_towards({1, -7, 3}, target, 20);
    EXPECT_TRUE(reached.x == target.x && reached.y == target.y && reached.z == target.z); // exact
    EXPECT_EQ(Vector2::move_towards({0, 0}, {0, 10}, 4), (Vector2{0, 4}));
}

TEST(Vector3, ProjectionsReflectionAndClamp) {
    // The dot product 2 over the squared length 4 gives 0.5, and 0.5 * (0, 2, 0) is (0, 1, 0). A
    // zero axis would divide by zero, so it has to yield zero.
    EXPECT_EQ(Vector3::project({1, 1, 0}, {0, 2, 0}), (Vector3{0, 1, 0}));
    EXPECT_EQ(Vector3::project({1, 1, 0}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::project_on_plane({1, 1, 0}, Vector3::up()), (Vector3{1, 0, 0}));
    EXPECT_EQ(Vector3::reflect({1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    // Length 5 is scaled by half to reach 2.5; the next vector has length 0.5 and passes
    // unchanged.
    EXPECT_EQ(Vector3::clamp_magnitude({3, 4, 0}, 2.5f), (Vector3{1.5f, 2, 0}));
    EXPECT_EQ(Vector3::clamp_magnitude({0.3f, 0.4f, 0}, 2.5f), (Vector3{0.3f, 0.4f, 0}));
    EXPECT_EQ(Vector3::scale({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
    EXPECT_EQ(Vector3::min({1, 5, -2}, {3, 0, -1}), (Vector3{1, 0, -2}));
    EXPECT_EQ(Vector3::max({1, 5, -2}, {3, 0, -1}), (Vector3{3, 5, -1}));
}

TEST(Vector3, OperatorsIndexingAndConversions) {
    Vector3 v{1, 2, 3};
    v += {1, 1, 1};
    v *= 2;
    EXPECT_EQ(v, (Vector3{4, 6, 8}));
    EXPECT_EQ(-v / 2, (Vector3{-2, -3, -4}));
    EXPECT_EQ(0.5f * v - Vector3::one(), (Vector3{1, 2, 3}));
    // Indexing gives write access to the component itself; the neighbours must keep 4 and 8.
    v[1] = 7;
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v[1], 7);
    EXPECT_EQ(v[2], 8);
    EXPECT_EQ(to_vector3(Vector2{1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(to_vector2(Vector3{1, 2, 3}), (Vector2{1, 2}));
}

// One step worked by hand: smooth_time 1 gives omega 2; dt 0.1 gives x 0.2 and
// decay 1 / (1 + 0.2 + 0.48 * 0.04 + 0.235 * 0.008) = 0.8189472.
TEST(Vector3SmoothDamp, MatchesHandWorkedStep) {
    // The worked numbers assume a start at rest. The call replaces this value with the velocity
    // after the step.
    Vector3 velocity;
    Vector3 out = Vector3::smooth_damp({0, 0, 0}, {10, 0, 0}, velocity, 1, 1e9f, 0.1f);
    // change -10, temp (0 + 2 * -10) * 0.1 = -2: out 10 + (-12) * decay, velocity 4 * decay.
    EXPECT_NEAR(out.x, 0.1726341f, 1e-5f);
    EXPECT_NEAR(velocity.x, 3.2757886f, 1e-5f);
    EXPECT_EQ(out.y, 0);

    // A speed limit of 1 with smooth_time 1 limits the change to 1.
    velocity = {};
    // With the change held to -1, temp is (0 + 2 * -1) * 0.1 = -0.2: out is 1 - 1.2 * decay and
    // velocity 0.4 * decay.
    out = Vector3::smooth_damp({0, 0, 0}, {10, 0, 0}, velocity, 1, 1, 0.1f);
    EXPECT_NEAR(out.x, 0.0172634f, 1e-6f);
    EXPECT_NEAR(velocity.x, 0.3275789f, 1e-6f);
}

TEST(Vector3SmoothDamp, LandsOnTargetWithoutOvershoot) {
    // At this speed the plain step would end near 18, far past 10. The result must be the target,
    // with the velocity cleared so that the next call does not shoot off.
    Vector3 velocity{100, 0, 0};
    Vector3 out = Vector3::smooth_damp({9.99f, 0, 0}, {10, 0, 0}, velocity, 1, 1e9f, 0.1f);
    EXPECT_EQ(out, (Vector3{10, 0, 0}));
    EXPECT_EQ(velocity, Vector3::zero());

    Vector3 pos{0, 0, 0};
    velocity = {};
    float furthest = 0;
    // Ten seconds at 60 frames a second, over thirty smooth times, is ample to settle. The highest
    // y on the way is kept, because an overshoot that later came back would not show in the final
    // position.
    for (int i = 0; i < 600; ++i) {
        pos = Vector3::smooth_damp(pos, {0, 5, 0}, velocity, 0.3f, 1e9f, 1 / 60.0f);
        furthest = std::max(furthest, pos.y);
    }
    EXPECT_LE(furthest, 5.0f);
    EXPECT_NEAR(pos.y, 5, 1e-4f);

    Vector2 velocity2;
    // The same step as the hand-worked one, now along y of a Vector2.
    Vector2 out2 = Vector2::smooth_damp({0, 0}, {0, 10}, velocity2, 1, 1e9f, 0.1f);
    EXPECT_NEAR(out2.y, 0.1726341f, 1e-5f);
}

} // namespace
} // namespace tf
