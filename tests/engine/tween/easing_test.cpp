// Ease curves against values worked out by hand from the closed forms (0 -> 1, s = 1.70158 for back,
// period 0.3 for elastic and punch).
#include "engine/tween/easing.hpp"

#include <gtest/gtest.h>

#include <array>

namespace tf {
namespace {

struct CurveRow {
    EaseType type;
    std::array<float, 5> at; // values at t = 0, 0.25, 0.5, 0.75, 1
};

constexpr std::array<float, 5> sample_t = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

// clang-format off
const CurveRow curve_table[] = {
    {EaseType::InQuad,      {0, 0.0625f, 0.25f, 0.5625f, 1}},            // t^2
    {EaseType::OutQuad,     {0, 0.4375f, 0.75f, 0.9375f, 1}},            // 1-(1-t)^2
    {EaseType::InOutQuad,   {0, 0.125f, 0.5f, 0.875f, 1}},               // 2t^2 | 1-2(1-t)^2
    {EaseType::InCubic,     {0, 0.015625f, 0.125f, 0.421875f, 1}},       // t^3
    {EaseType::OutCubic,    {0, 0.578125f, 0.875f, 0.984375f, 1}},       // 1-(1-t)^3
    {EaseType::InOutCubic,  {0, 0.0625f, 0.5f, 0.9375f, 1}},             // 4t^3 | 1-4(1-t)^3
    {EaseType::InQuart,     {0, 0.00390625f, 0.0625f, 0.31640625f, 1}},  // t^4
    {EaseType::OutQuart,    {0, 0.68359375f, 0.9375f, 0.99609375f, 1}},  // 1-(1-t)^4
    {EaseType::InOutQuart,  {0, 0.03125f, 0.5f, 0.96875f, 1}},           // 8t^4 | 1-8(1-t)^4
    {EaseType::InQuint,     {0, 0.0009765625f, 0.03125f, 0.2373046875f, 1}}, // t^5
    {EaseType::OutQuint,    {0, 0.7626953125f, 0.96875f, 0.9990234375f, 1}}, // 1-(1-t)^5
    {EaseType::InOutQuint,  {0, 0.015625f, 0.5f, 0.984375f, 1}},         // 16t^5 | 1-16(1-t)^5
    {EaseType::InSine,      {0, 0.0761205f, 0.2928932f, 0.6173166f, 1}}, // 1-cos(pi t/2)
    {EaseType::OutSine,     {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}}, // sin(pi t/2)
    {EaseType::InOutSine,   {0, 0.1464466f, 0.5f, 0.8535534f, 1}},       // (1-cos(pi t))/2
    {EaseType::InExpo,      {0, 0.0055243f, 0.03125f, 0.1767767f, 1}},   // 2^(10(t-1)): 2^-7.5, 2^-5, 2^-2.5
    {EaseType::OutExpo,     {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},   // 1-2^(-10t)
    {EaseType::InOutExpo,   {0, 0.015625f, 0.5f, 0.984375f, 1}},         // 2^-5/2 | 1-2^-5/2
    {EaseType::InCirc,      {0, 0.0317542f, 0.1339746f, 0.3385622f, 1}}, // 1-sqrt(1-t^2)
    {EaseType::OutCirc,     {0, 0.6614378f, 0.8660254f, 0.9682458f, 1}}, // sqrt(1-(t-1)^2)
    {EaseType::InOutCirc,   {0, 0.0669873f, 0.5f, 0.9330127f, 1}},       // (1-sqrt(3/4))/2 | (1+sqrt(3/4))/2
    {EaseType::Linear,      {0, 0.25f, 0.5f, 0.75f, 1}},
    // (sin(pi t (0.2 + 2.5 t^3)) (1-t)^2.2 + t)(1 + 1.2(1-t)); at 0.25: (0.186658*0.531049+0.25)*1.9
    {EaseType::Spring,      {0, 0.6633367f, 1.0510158f, 0.9863451f, 1}},
    {EaseType::InBounce,    {0, 0.02734375f, 0.234375f, 0.52734375f, 1}},   // 1 - out(1-t)
    // 7.5625 t^2; 7.5625(t-1.5/2.75)^2+0.75; 7.5625(t-2.25/2.75)^2+0.9375
    {EaseType::OutBounce,   {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
    {EaseType::InOutBounce, {0, 0.1171875f, 0.5f, 0.8828125f, 1}},      // in(2t)/2 | out(2t-1)/2+1/2
    // t^2(2.70158 t - 1.70158)
    {EaseType::InBack,      {0, -0.0641366f, -0.0876975f, 0.1825903f, 1}},
    // 1 + u^2(2.70158 u + 1.70158), u = t-1
    {EaseType::OutBack,     {0, 0.8174097f, 1.0876975f, 1.0641366f, 1}},
    // s = 2.5949095: u^2(3.5949095u - s)/2 with u = 0.5 -> -0.0996818
    {EaseType::InOutBack,   {0, -0.0996818f, 0.5f, 1.0996818f, 1}},
    // -2^(10u) sin((u-0.075) 2pi/0.3), u = t-1: sines 1, 1/2, -1/2
    {EaseType::InElastic,   {0, -0.0055243f, -0.015625f, 0.0883883f, 1}},
    // 1 + 2^(-10t) sin((t-0.075) 2pi/0.3): sines -1/2, 1/2, 1
    {EaseType::OutElastic,  {0, 0.9116117f, 1.015625f, 1.0055243f, 1}},
    // halves of the above on 2t: -2^-5/4, 1 - 1/2, 1 + 2^-5/4
    {EaseType::InOutElastic,{0, -0.0078125f, 0.5f, 1.0078125f, 1}},
    // 2^(-10t) sin(2pi t/0.3): 2^-2.5 sin(5pi/3), 2^-5 sin(4pi/3), 2^-7.5 sin(5pi)
    {EaseType::Punch,       {0, -0.1530931f, -0.0270633f, 0.0f, 0}},
};
// clang-format on

TEST(Easing, EveryCurveMatchesHandWorkedValues) {
    ASSERT_EQ(std::size(curve_table), static_cast<std::size_t>(ease_type_count));
    for (const CurveRow& row : curve_table) {
        for (std::size_t i = 0; i < sample_t.size(); ++i) {
            EXPECT_NEAR(ease_unit(row.type, sample_t[i]), row.at[i], 2e-6f)
                << ease_type_name(row.type) << " at t = " << sample_t[i];
        }
    }
}

TEST(Easing, ScalesToAnyRangeIncludingReversed) {
    // start + (end - start) * f(t): 10 -> 30 at t = 0.25 on in-quad is 10 + 20 * 0.0625.
    EXPECT_NEAR(ease(EaseType::InQuad, 10, 30, 0.25f), 11.25f, 1e-5f);
    // Reversed range: 5 -> 1 on out-bounce at 0.5 is 5 - 4 * 0.765625.
    EXPECT_NEAR(ease(EaseType::OutBounce, 5, 1, 0.5f), 1.9375f, 1e-5f);
    // Back overshoots below start on the way in: 100 -> 200 at 0.5 is 100 - 8.76975.
    EXPECT_NEAR(ease(EaseType::InBack, 100, 200, 0.5f), 91.23025f, 1e-3f);
    // Elastic with an empty range stays put.
    EXPECT_FLOAT_EQ(ease(EaseType::OutElastic, 3, 3, 0.3f), 3.0f);
}

TEST(Easing, CurvesStartAtStartAndEndAtEnd) {
    for (int i = 0; i < ease_type_count; ++i) {
        const auto type = static_cast<EaseType>(i);
        EXPECT_NEAR(ease(type, -2, 6, 0), -2, 1e-5f) << ease_type_name(type);
        // Punch is a shake around start: it returns to start, not to end.
        const float last = type == EaseType::Punch ? -2.0f : 6.0f;
        EXPECT_NEAR(ease(type, -2, 6, 1), last, 1e-5f) << ease_type_name(type);
    }
}

TEST(Easing, SpringClampsItsFraction) {
    EXPECT_NEAR(ease_unit(EaseType::Spring, 1.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(ease_unit(EaseType::Spring, -0.5f), 0.0f, 1e-6f);
}

TEST(Easing, NumbersFollowTheStandardOrder) {
    EXPECT_EQ(static_cast<int>(EaseType::InQuad), 0);
    EXPECT_EQ(static_cast<int>(EaseType::OutSine), 13);
    EXPECT_EQ(static_cast<int>(EaseType::InOutCirc), 20);
    EXPECT_EQ(static_cast<int>(EaseType::Linear), 21);
    EXPECT_EQ(static_cast<int>(EaseType::Spring), 22);
    EXPECT_EQ(static_cast<int>(EaseType::InBounce), 23);
    EXPECT_EQ(static_cast<int>(EaseType::InOutBounce), 25);
    EXPECT_EQ(static_cast<int>(EaseType::InBack), 26);
    EXPECT_EQ(static_cast<int>(EaseType::InOutBack), 28);
    EXPECT_EQ(static_cast<int>(EaseType::InElastic), 29);
    EXPECT_EQ(static_cast<int>(EaseType::InOutElastic), 31);
    EXPECT_EQ(static_cast<int>(EaseType::Punch), 32);

    EXPECT_EQ(ease_type_from_int(13), EaseType::OutSine);
    EXPECT_EQ(ease_type_from_int(32), EaseType::Punch);
    EXPECT_EQ(ease_type_from_int(33), std::nullopt);
    EXPECT_EQ(ease_type_from_int(-1), std::nullopt);
}

TEST(Easing, NamesMapToNumbers) {
    struct Case {
        const char* name;
        std::optional<EaseType> type;
    };
    const Case cases[] = {
        {"easeInQuad", EaseType::InQuad},
        {"easeOutSine", EaseType::OutSine},
        {"easeInOutCirc", EaseType::InOutCirc},
        {"linear", EaseType::Linear},
        {"spring", EaseType::Spring},
        {"easeInOutBounce", EaseType::InOutBounce},
        {"easeOutBack", EaseType::OutBack},
        {"easeInOutElastic", EaseType::InOutElastic},
        {"punch", EaseType::Punch},
        {"EASEINQUAD", EaseType::InQuad},
        {"", std::nullopt},
        {"easeInQuadx", std::nullopt},
        {"bounce", std::nullopt},
        {"easeIn", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ease_type_from_name(c.name), c.type) << c.name;
    for (int i = 0; i < ease_type_count; ++i) {
        const auto type = static_cast<EaseType>(i);
        EXPECT_EQ(ease_type_from_name(ease_type_name(type)), type);
    }
}

} // namespace
} // namespace tf
