// Scalar curves: Hermite segments against hand-worked values, clamped ends, and the text form.
#include "engine/anim/animation_curve.hpp"

#include <gtest/gtest.h>

namespace tf {
namespace {

// A curve is evaluated as cubic Hermite segments between keys written as time, value, in tangent,
// out tangent. Outside the keys the end value holds.
TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsTheEnds) {
    // One segment 0..2 from 0 to 4, flat ends: 4 x (3s^2 - 2s^3) with s = t / 2.
    const AnimationCurve flat({{0, 0, 0, 0}, {2, 4, 0, 0}});
    // Worked row: t = 0.5 gives s = 0.25, so 4 x (0.1875 - 0.03125) = 0.625. The rows at -1 and 9
    // lie outside the keys and must return the end values 0 and 4.
    const struct {
        float t, v;
    } table[] = {{-1, 0}, {0, 0}, {0.5f, 0.625f}, {1, 2}, {1.5f, 3.375f}, {2, 4}, {9, 4}};
    for (auto row : table)
        EXPECT_NEAR(flat.evaluate(row.t), row.v, 1e-5f) << "t = " << row.t;
    // Tangents of the straight line make the segment straight.
    const AnimationCurve line = AnimationCurve::linear(1, 2, 3, 8);
    // The line from (1, 2) to (3, 8) has slope 3, so 1.5 gives 2 + 0.5 x 3 = 3.5.
    EXPECT_NEAR(line.evaluate(1.5f), 3.5f, 1e-5f);
    EXPECT_NEAR(line.evaluate(2.75f), 7.25f, 1e-5f);
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(3), 0);
    // A lone key gives its value at any time. Following its tangent of 1 back from time 5 would
    // give 2, not 7.
    EXPECT_FLOAT_EQ(AnimationCurve({{5, 7, 1, 1}}).evaluate(0), 7);
}

TEST(AnimationCurve, KeepsKeysSortedWhateverTheOrderGiven) {
    AnimationCurve c({{2, 4, 0, 0}, {0, 0, 0, 0}});
    // The new key must land between the two others. Without it the flat segment would pass through
    // 2 at time 1, so the 10 below shows that evaluation uses the inserted key.
    c.add_key({1, 10, 0, 0});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.keys()[1].time, 1);
    EXPECT_FLOAT_EQ(c.evaluate(1), 10);
}

TEST(AnimationCurve, TextFormRoundTripsAndRefusesBadText) {
    AnimationCurve c;
    // A key may be two numbers or four. Two leave both tangents at 0, and writing the curve back
    // spells out all four.
    ASSERT_TRUE(FieldCodec<AnimationCurve>::from_text("((0, 1), (2, 3, 0.5, -1))", c));
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.keys()[1].in_tangent, 0.5f);
    EXPECT_EQ(FieldCodec<AnimationCurve>::to_text(c), "((0, 1, 0, 0), (2, 3, 0.5, -1))");
    std::vector<AnimationCurve> list;
    // Square brackets hold the list and round ones each curve, so () is a valid curve with no
    // keys. The last curve has flat tangents and is at half its rise, 1, at its midpoint.
    ASSERT_TRUE(FieldCodec<std::vector<AnimationCurve>>::from_text("[((0, 1)), (), ((0, 0), (1, 2))]", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[1].empty());
    EXPECT_NEAR(list[2].evaluate(0.5f), 1, 1e-5f);
    // Keys of one or three numbers are refused, as are text that is not a number, missing outer
    // brackets and unbalanced ones.
    for (const char* bad : {"", "(0, 1)", "((0))", "((0, 1, 2))", "((a, 1))", "((0, 1)", "((0, 1)))"}) {
        // A failed parse must leave its target alone. Each text gets a fresh two-key copy, so a
        // partly written result would show as a changed key count.
        AnimationCurve keep = c;
        EXPECT_FALSE(FieldCodec<AnimationCurve>::from_text(bad, keep)) << bad;
        EXPECT_EQ(keep.keys().size(), 2u) << bad;
    }
}

} // namespace
} // namespace tf
