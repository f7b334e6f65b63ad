// Relative tweens per axis: every component gets its own amount, so a slip between axes shows
// (uniform amounts would hide it).
#include "support/engine_fixture.hpp"

#include "engine/core/quaternion.hpp"
#include "engine/tween/tween.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

// Checks relative and absolute tweens of scale, position and rotation with different amounts per
// axis, at the halfway point and at the end. The tweens share these settings, one second with
// linear easing, so the expected halfway value is plain arithmetic. The fixture's frame of a
// quarter second makes step(2) the middle and step(4) the end. Tests with a table use a fresh
// object for each row and destroy it before the next.
TweenArgs linear_second() {
    TweenArgs a;
    a.time = 1;
    a.ease = EaseType::Linear;
    return a;
}

class TweenAxesTest : public EngineTest {
protected:
    // 0.25 is exact in binary, so four frames add up to exactly one second and the halfway checks
    // see no drift from summing time.
    TweenAxesTest() { dt = 0.25; }
};

} // namespace

TEST_F(TweenAxesTest, ScaleByMultipliesEachAxisByItsOwnFactor) {
    struct Case {
        Vector3 start, factor, half, end;
    };
    // half = start + (start * factor - start) / 2, worked by hand.
    const Case cases[] = {
        {{1, 1, 1}, {2, 3, 4}, {1.5f, 2, 2.5f}, {2, 3, 4}},
        {{1, 2, 0.5f}, {3, 0.5f, 6}, {2, 1.5f, 1.75f}, {3, 1, 3}},
        {{2, 4, 8}, {1, 1, 0}, {2, 4, 4}, {2, 4, 0}},
    };
    // Second row, y axis: 2 with factor 0.5 ends at 1 and passes 1.5 halfway. The third row covers
    // a factor of 1, which changes nothing, and 0, which takes 8 through 4 down to 0.
    for (const Case& c : cases) {
        GameObject& go = GameObject::create("s");
        go.transform().set_local_scale(c.start);
        tween::scale_by(go, c.factor, linear_second());
        step(2);
        EXPECT_EQ(go.transform().local_scale(), c.half) << "factor " << c.factor;
        step(2);
        EXPECT_EQ(go.transform().local_scale(), c.end) << "factor " << c.factor;
        GameObject::destroy(go);
        step();
    }
}

TEST_F(TweenAxesTest, ScaleAddAndScaleToKeepTheirAxesApart) {
    GameObject& added = GameObject::create("added");
    added.transform().set_local_scale({1, 2, 3});
    // Added, not multiplied: (1, 2, 3) plus (1, -1, 2) gives (2, 1, 5). Both tweens run side by
    // side on separate objects.
    tween::scale_add(added, {1, -1, 2}, linear_second());
    GameObject& to = GameObject::create("to");
    tween::scale_to(to, {3, 5, 9}, linear_second());
    step(4);
    EXPECT_EQ(added.transform().local_scale(), Vector3(2, 1, 5));
    EXPECT_EQ(to.transform().local_scale(), Vector3(3, 5, 9));
}

TEST_F(TweenAxesTest, MoveByFollowsTheObjectsOwnAxes) {
    struct Case {
        Vector3 euler, amount, end;
    };
    // Turned 90 degrees about y, the object's right is world back, its forward world right.
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {{0, 90, 0}, {1, 2, 3}, {3, 2, -1}},
        {{0, 90, 0}, {0, 0, -5}, {-5, 0, 0}},
    };
    // In the second row the 1 along the object's right becomes -1 on world z and the 3 along its
    // forward becomes 3 on world x, giving (3, 2, -1).
    for (const Case& c : cases) {
        GameObject& go = GameObject::create("m");
        go.transform().set_rotation(Quaternion::euler(c.euler));
        tween::move_by(go, c.amount, linear_second());
        step(2);
        // The object starts at the origin, so half the final position is also half the distance
        // moved.
        EXPECT_EQ(go.transform().position(), c.end * 0.5f) << "amount " << c.amount;
        step(2);
        EXPECT_EQ(go.transform().position(), c.end) << "amount " << c.amount;
        GameObject::destroy(go);
        step();
    }
}

TEST_F(TweenAxesTest, RotateByTurnsEachAxisByItsOwnAmount) {
    struct Case {
        Vector3 turns, half_euler, end_euler;
    };
    // Amounts are in whole turns: 0.25 is 90 degrees, with 45 at the middle. Each row turns a
    // single axis, so the order in which axes combine cannot affect the expected angles.
    const Case cases[] = {
        {{0.25f, 0, 0}, {45, 0, 0}, {90, 0, 0}},
        {{0, 0.125f, 0}, {0, 22.5f, 0}, {0, 45, 0}},
        {{0, 0, -0.25f}, {0, 0, -45}, {0, 0, -90}},
    };
    for (const Case& c : cases) {
        GameObject& go = GameObject::create("r");
        tween::rotate_by(go, c.turns, linear_second());
        step(2);
        EXPECT_EQ(go.transform().rotation(), Quaternion::euler(c.half_euler)) << "turns " << c.turns;
        step(2);
        EXPECT_EQ(go.transform().rotation(), Quaternion::euler(c.end_euler)) << "turns " << c.turns;
        GameObject::destroy(go);
        step();
    }
}

TEST_F(TweenAxesTest, RotateToOneAxisKeepsTheOtherAnglesOfATiltedObject) {
    struct Case {
        Vector3 target, half, end;
    };
    // Start at (30, 10, -20); each row turns one axis (or all three) from there, linearly in degrees.
    const Case cases[] = {
        {{30, 70, -20}, {30, 40, -20}, {30, 70, -20}},
        {{50, 10, -20}, {40, 10, -20}, {50, 10, -20}},
        {{30, 10, 40}, {30, 10, 10}, {30, 10, 40}},
        {{10, 30, 0}, {20, 20, -10}, {10, 30, 0}},
    };
    // Each angle moves on its own: in the last row (30, 10, -20) to (10, 30, 0) passes (20, 20,
    // -10). No angle travels more than 60 degrees, so the way round is not in question.
    for (const Case& c : cases) {
        GameObject& go = GameObject::create("r");
        go.transform().set_rotation(Quaternion::euler(30, 10, -20));
        tween::rotate_to(go, c.target, linear_second());
        step(2);
        // Rotations are compared rather than angles, since different Euler triples can describe
        // the same rotation.
        EXPECT_EQ(go.transform().rotation(), Quaternion::euler(c.half)) << "to " << c.target;
        step(2);
        EXPECT_EQ(go.transform().rotation(), Quaternion::euler(c.end)) << "to " << c.target;
        GameObject::destroy(go);
        step();
    }
}
