/*
 * Pins the scalar math helpers to hand-worked values, with angles in degrees. Results that may
 * pick up float rounding are compared with a tolerance, the others exactly. Smooth damping carries
 * its state in a velocity passed by reference, so that test sets it again before each separate
 * step.
 */
#include "engine/core/mathf.hpp"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(MathfRound, HalvesGoToEven) {
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The last rows catch rounding
    // done as floor(x + 0.5): in float arithmetic 0.49999997 + 0.5 becomes 1, and 8388609 + 0.5
    // becomes 8388610.
    const std::pair<float, float> cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.6f, 3},
        {2.4f, 2},
        {-2.6f, -3},
        {0, 0},
        {0.49999997f, 0},
        {8388609.0f, 8388609.0f},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(mathf::round(in), out) << in;
    EXPECT_EQ(mathf::round_to_int(2.5f), 2);
    EXPECT_EQ(mathf::round_to_int(3.5f), 4);
    EXPECT_EQ(mathf::round_to_int(-3.5f), -4);
    EXPECT_EQ(mathf::floor_to_int(-0.5f), -1);
    EXPECT_EQ(mathf::ceil_to_int(-0.5f), 0);
    EXPECT_EQ(mathf::ceil_to_int(1.01f), 2);
    // Values beyond int saturate and NaN gives 0; a plain cast would be undefined behaviour for
    // them.
    EXPECT_EQ(mathf::round_to_int(1e20f), INT_MAX);
    EXPECT_EQ(mathf::round_to_int(-1e20f), INT_MIN);
    EXPECT_EQ(mathf::round_to_int(NAN), 0);
}

TEST(MathfLerp, ClampsUnlessUnclamped) {
    EXPECT_FLOAT_EQ(mathf::lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(mathf::lerp(10, 20, 1.5f), 20);
    EXPECT_FLOAT_EQ(mathf::lerp(10, 20, -2), 10);
    EXPECT_FLOAT_EQ(mathf::lerp_unclamped(10, 20, 1.5f), 25);
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(10, 20, 30), 1);
    // A reversed range works too: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(20, 10, 12), 0.8f);
    // An empty range gives 0 instead of dividing zero by zero.
    EXPECT_FLOAT_EQ(mathf::inverse_lerp(5, 5, 5), 0);
    EXPECT_FLOAT_EQ(mathf::smooth_step(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(mathf::smooth_step(0, 1, 0.25f), 0.15625f); // 3t^2 - 2t^3
    // The third argument is the fraction, not a point between the ends: 3 is clamped to 1, which
    // gives the end value 4.
    EXPECT_FLOAT_EQ(mathf::smooth_step(2, 4, 3), 4);
}

TEST(MathfAngles, DeltaLerpAndMoveTowards) {
    struct Delta {
        float current, target, expected;
    };
    // The difference is wrapped into the half turn either side of zero: 270 becomes 270 - 360 =
    // -90. An exact half turn comes out as +180, also for 540.
    const Delta deltas[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
                            {0, 180, 180}, {0, 540, 180}, {720, 0, 0},   {-170, 170, -20}};
    for (const Delta& d : deltas)
        EXPECT_NEAR(mathf::delta_angle(d.current, d.target), d.expected, 1e-4f)
            << d.current << " -> " << d.target;

    EXPECT_NEAR(mathf::lerp_angle(350, 10, 0.5f), 360, 1e-4f); // the short way, not through 180
    EXPECT_NEAR(mathf::lerp_angle(10, 350, 0.5f), 0, 1e-4f);
    // The result is not wrapped back into 0 to 360: half of the -90 turn gives -45, not 315.
    EXPECT_NEAR(mathf::lerp_angle(0, 270, 0.5f), -45, 1e-4f);
    EXPECT_NEAR(mathf::lerp_angle(0, 90, 2), 90, 1e-4f);

    EXPECT_NEAR(mathf::move_towards_angle(350, 10, 5), 355, 1e-4f);
    EXPECT_EQ(mathf::move_towards_angle(350, 10, 30), 10); // lands exactly on the target value
    EXPECT_NEAR(mathf::move_towards_angle(10, 350, 5), 5, 1e-4f);

    EXPECT_EQ(mathf::move_towards(0, 10, 3), 3);
    EXPECT_EQ(mathf::move_towards(0, 10, 20), 10);
    EXPECT_EQ(mathf::move_towards(5, 0, 2), 3);
}

TEST(MathfRanges, RepeatPingPongClampSign) {
    EXPECT_FLOAT_EQ(mathf::repeat(7, 3), 1);
    // Negative input wraps upwards into the range; std::fmod would give -1 here.
    EXPECT_FLOAT_EQ(mathf::repeat(-1, 3), 2);
    // The value rises to the length and falls back, so the period is 2: 1.5 gives 2 - 1.5, and
    // 3.25 counts as 1.25 and gives 0.75.
    EXPECT_FLOAT_EQ(mathf::ping_pong(1.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(mathf::ping_pong(2.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(mathf::ping_pong(3.25f, 1), 0.75f);
    EXPECT_EQ(mathf::clamp(5, 0, 3), 3);
    EXPECT_EQ(mathf::clamp(-5, 0, 3), 0);
    EXPECT_EQ(mathf::clamp(1.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(mathf::clamp01(-0.5f), 0);
    // Zero counts as positive, whichever sign it carries.
    EXPECT_EQ(mathf::sign(0), 1);
    EXPECT_EQ(mathf::sign(-0.0f), 1);
    EXPECT_EQ(mathf::sign(-3), -1);
    // This is the smallest normal float, not the gap between 1 and the next float.
    EXPECT_EQ(mathf::epsilon, 1.17549435e-38f);
}

TEST(MathfApproximately, RelativeWithAFloorNearZero) {
    EXPECT_TRUE(mathf::approximately(1, 1 + 1e-7f));
    EXPECT_FALSE(mathf::approximately(1, 1.00001f));
    // The allowed gap grows with the values: 0.5 passes at a million, while 0.00001 is already too
    // much at 1.
    EXPECT_TRUE(mathf::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(mathf::approximately(1e6f, 1e6f + 2));
    EXPECT_TRUE(mathf::approximately(0, 1e-40f));
    EXPECT_FALSE(mathf::approximately(0, 1e-30f));
}

// smooth_time 1, dt 0.1: omega 2, x 0.2, decay 1 / 1.22108 = 0.8189472 (see the vector test).
TEST(MathfSmoothDamp, MatchesHandWorkedSteps) {
    float velocity = 0;
    // The change is 0 - 10 = -10 and temp is 2 * -10 * 0.1 = -2, so the result is 10 - 12 *
    // 0.8189472.
    EXPECT_NEAR(mathf::smooth_damp(0, 10, velocity, 1, mathf::infinity, 0.1f), 0.1726341f, 1e-5f);
    EXPECT_NEAR(velocity, 3.2757886f, 1e-5f);

    velocity = 0;
    // A top speed of 1 over a smooth time of 1 limits the change to 1, so both results are a tenth
    // of those above.
    EXPECT_NEAR(mathf::smooth_damp(0, 10, velocity, 1, 1, 0.1f), 0.0172634f, 1e-6f);
    EXPECT_NEAR(velocity, 0.3275789f, 1e-6f);

    velocity = 100; // would fly past 10: lands on it and stops
    // Unchecked, the step would end near 18.18, since temp is about 10.
    EXPECT_EQ(mathf::smooth_damp(9.99f, 10, velocity, 1, mathf::infinity, 0.1f), 10);
    EXPECT_EQ(velocity, 0);

    velocity = 0; // a zero dt changes nothing and stays finite
    EXPECT_EQ(mathf::smooth_damp(3, 3, velocity, 1, mathf::infinity, 0), 3);
    EXPECT_EQ(velocity, 0);

    // Angles go the short way: from 350 towards 10 means towards 370.
    // change -20, temp -4: 370 + (-24) * decay.
    velocity = 0;
    EXPECT_NEAR(mathf::smooth_damp_angle(350, 10, velocity, 1, mathf::infinity, 0.1f), 350.34527f, 1e-3f);
    // A positive velocity shows the turn goes up through 360, not down through 180.
    EXPECT_GT(velocity, 0);
}

TEST(MathfPerlinNoise, SmoothBoundedAndRepeatable) {
    float last = mathf::perlin_noise(0.3f, 7.1f);
    EXPECT_EQ(last, mathf::perlin_noise(0.3f, 7.1f));
    // The raw noise is zero there, which maps to the middle of the 0 to 1 range.
    EXPECT_FLOAT_EQ(mathf::perlin_noise(3, 4), 0.5f); // zero at lattice points
    // The walk runs from 0.3 to 2.29 and so crosses the cell borders at x = 1 and x = 2.
    for (int i = 1; i < 200; ++i) {
        float n = mathf::perlin_noise(0.3f + i * 0.01f, 7.1f);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 1);
        EXPECT_LT(std::fabs(n - last), 0.05f); // no jumps between near inputs
        last = n;
    }
}

} // namespace
} // namespace tf
