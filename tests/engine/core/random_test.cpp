/*
 * Pins Random to a known sequence and checks the ranges and shapes drawn from it. A seed fixes the
 * sequence and a draw moves it on, so reseeding replays it, and an extra draw before a comparison
 * would shift the values that follow. The last tests cover the shared generator, which belongs to
 * the running engine; the final one therefore needs the engine fixture.
 */
#include "engine/core/random.hpp"

#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace tf {
namespace {

TEST(Random, MatchesTheReferenceGenerator) {
    // xoshiro256** seeded through splitmix64, worked out with an independent implementation.
    Random r(42);
    EXPECT_EQ(r.next_u64(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(r.next_u64(), 0x6104d9866d113a7eull);
    // Start over so that value() works on the same two numbers: the top bits of the first are
    // 0x15780b, and 1406987 / 16777215 is about 0.083863.
    r.seed(42);
    EXPECT_FLOAT_EQ(r.value(), 0.08386296778917313f); // top 24 bits / (2^24 - 1)
    EXPECT_FLOAT_EQ(r.value(), 0.37898024916648865f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.range(-5.0f, 5.0f);
        EXPECT_EQ(va, b.range(-5.0f, 5.0f));
        // One difference in the hundred draws is enough, as two seeds may agree on a single value.
        differs |= va != c.range(-5.0f, 5.0f);
    }
    EXPECT_TRUE(differs);
    Random d(7);
    // Draw first, so that seeding has some progress to discard.
    d.range(0, 10);
    d.seed(7);
    EXPECT_EQ(d.next_u64(), Random(7).next_u64());
}

TEST(Random, FloatRangeReachesBothEnds) {
    // Seeds whose first draw has all 24 value bits set or clear (found by search).
    Random top(8280086), bottom(15115159);
    // Dividing by 2^24 - 1 lets value() reach exactly 1, so the upper end is included: 3 + 4 * 1 =
    // 7.
    EXPECT_EQ(top.range(3.0f, 7.0f), 7.0f);
    EXPECT_EQ(bottom.range(3.0f, 7.0f), 3.0f);
    EXPECT_EQ(Random(8280086).value(), 1.0f);
    EXPECT_EQ(Random(15115159).value(), 0.0f);

    Random r(1);
    for (int i = 0; i < 2000; ++i) {
        float v = r.range(-0.25f, 0.75f);
        EXPECT_GE(v, -0.25f);
        EXPECT_LE(v, 0.75f);
    }
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    // Reversed ends are accepted and the result still lies between them.
    float swapped = r.range(5.0f, 1.0f);
    EXPECT_TRUE(swapped >= 1.0f && swapped <= 5.0f);
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
    Random r(99);
    std::set<int> seen;
    // With this many draws, missing one of three values by chance is practically impossible.
    for (int i = 0; i < 3000; ++i) {
        int v = r.range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

    std::set<int> negative;
    for (int i = 0; i < 200; ++i)
        negative.insert(r.range(-3, -1));
    EXPECT_EQ(negative, (std::set<int>{-3, -2}));

    // An empty or reversed range holds no value to pick, so the first argument comes back.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    // The width of this range is 2^32 - 1, which overflows int if subtracted as such.
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(r.range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, ShapesStayOnOrInsideTheUnitShapes) {
    Random r(3);
    int octants = 0;
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(r.inside_unit_circle().sqr_magnitude(), 1.0f);
        EXPECT_LE(r.inside_unit_sphere().sqr_magnitude(), 1.0f);
        Vector3 d = r.on_unit_sphere();
        EXPECT_NEAR(d.magnitude(), 1, 1e-5f);
        // The signs form an index from 0 to 7: positive x and z with negative y give 1 + 4 = 5,
        // which sets bit 5.
        octants |= 1 << ((d.x > 0) + 2 * (d.y > 0) + 4 * (d.z > 0));
        Quaternion q = r.rotation();
        // A rotation must have unit length, so its dot product with itself is 1.
        EXPECT_NEAR(Quaternion::dot(q, q), 1, 1e-5f);
    }
    EXPECT_EQ(octants, 0xFF); // directions spread over all octants
}

TEST(Random, GlobalInstanceIsShared) {
    global_random().seed(5);
    float first = global_random().value();
    global_random().seed(5);
    EXPECT_EQ(global_random().value(), first);
    EXPECT_EQ(&global_random(), &global_random());
}

using EngineRandomTest = test::EngineTest;

TEST_F(EngineRandomTest, TheSharedGeneratorIsTheRunningEnginesOwn) {
    EXPECT_EQ(&global_random(), &engine->random());
    // The fixture seeds it, so each test repeats.
    Random seeded(test::test_seed);
    EXPECT_EQ(global_random().next_u64(), seeded.next_u64());

    // A new engine starts its own sequence rather than going on with the last one's.
    for (int i = 0; i < 10; ++i)
        global_random().next_u64();
    // Destroy the old engine first; assigning alone would build the new one while the old one
    // still exists.
    engine.reset();
    engine = std::make_unique<Engine>(test::headless_backends());
    EXPECT_EQ(&global_random(), &engine->random());
    // The fixture has not seeded this engine, so it matches a default-constructed generator.
    EXPECT_EQ(global_random().next_u64(), Random().next_u64());
}

} // namespace
} // namespace tf
