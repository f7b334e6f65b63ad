// Spline path follower: ride timing, the curve through the points, wrap modes, switching off.
#include "support/engine_fixture.hpp"

#include <initializer_list>

#include "engine/kit/spline_controller.hpp"
#include "engine/kit/spline_interpolator.hpp"

using namespace tf;

namespace {

class SplineTest : public tf::test::EngineTest {
protected:
    SplineTest() { dt = 0.25; } // exact in binary: elapsed times land on segment boundaries

    GameObject& route(std::initializer_list<Vector3> points, const char* name = "Route") {
        GameObject& root = GameObject::create(name);
        for (Vector3 p : points)
            GameObject::create("Point", &root.transform()).transform().set_position(p);
        return root;
    }

    SplineController& rider(GameObject* root, float ride_time, SplineWrapMode wrap = SplineWrapMode::Once) {
        GameObject& go = GameObject::create("Rider");
        auto* c = go.add_component<SplineController>();
        c->route_root = root;
        c->ride_time = ride_time;
        c->wrap_mode = wrap;
        return *c;
    }

    static Vector3 at(const SplineController& c) { return c.transform().position(); }
};

TEST_F(SplineTest, StraightRouteIsRiddenEvenlyAndEndsAtTheRideTime) {
    GameObject& root = route({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    SplineController& c = rider(&root, 2);
    // Evenly spaced points on a line: the curve is the line, ridden at 5 units per second.
    struct Row {
        int frames;
        float x;
        bool finished;
    } rows[] = {{1, 1.25f, false}, {1, 2.5f, false}, {2, 5, false}, {2, 7.5f, false},
                {1, 8.75f, false}, {1, 10, true},    {4, 10, true}};
    float t = 0;
    for (const Row& r : rows) {
        step(r.frames);
        t += r.frames * static_cast<float>(dt);
        EXPECT_EQ(at(c), Vector3(r.x, 0, 0)) << "at " << t << " s";
        EXPECT_EQ(c.finished(), r.finished) << "at " << t << " s";
        EXPECT_EQ(c.is_playing(), !r.finished) << "at " << t << " s";
    }
    EXPECT_EQ(c.elapsed(), 2.f);
    EXPECT_EQ(c.transform().rotation(), Quaternion::look_rotation(Vector3::right()));
}

TEST_F(SplineTest, CatmullRomPassesThroughEveryPointAndBulgesBetween) {
    // A square's three sides, one second a segment. The mid-segment values are the uniform
    // Catmull-Rom weights (-1, 9, 9, -1) / 16 over the four control points, with the open ends'
    // phantom points mirrored (2 p0 - p1 before the first point).
    GameObject& root = route({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    SplineController& c = rider(&root, 3);
    struct Row {
        int frames;
        Vector3 expected;
    } rows[] = {
        {2, {0.5625f, 0, -0.0625f}}, {2, {1, 0, 0}}, {2, {1.125f, 0, 0.5f}}, {2, {1, 0, 1}}, {4, {0, 0, 1}},
    };
    for (const Row& r : rows) {
        step(r.frames);
        EXPECT_EQ(at(c), r.expected) << "at " << c.elapsed() << " s";
    }
}

TEST_F(SplineTest, WrapModesAfterTheEnd) {
    struct Case {
        SplineWrapMode wrap;
        bool closed;
        float seconds;
        Vector3 expected;
    } cases[] = {
        {SplineWrapMode::Once, false, 2.5f, {10, 0, 0}},
        {SplineWrapMode::Loop, false, 2.5f, {2.5f, 0, 0}}, // jumped back and rode 0.5 s again
        {SplineWrapMode::Loop, false, 4.0f, {0, 0, 0}},
        {SplineWrapMode::PingPong, false, 2.5f, {7.5f, 0, 0}}, // on the way back
        {SplineWrapMode::PingPong, false, 4.0f, {0, 0, 0}},
        // Closed: three segments and the way home; mid-way home (-P2 + 9 P3 + 9 P0 - P1) / 16.
        {SplineWrapMode::Loop, true, 3.5f, {-0.5f, 0, 2}},
        {SplineWrapMode::Loop, true, 4.0f, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        GameObject& root = k.closed ? route({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}})
                                    : route({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
        SplineController& c = rider(&root, k.closed ? 4.0f : 2.0f, k.wrap);
        c.closed = k.closed;
        run_for(k.seconds);
        EXPECT_EQ(at(c), k.expected) << static_cast<int>(k.wrap) << " closed " << k.closed << " at "
                                     << k.seconds << " s";
        EXPECT_EQ(c.is_playing(), k.wrap != SplineWrapMode::Once);
        GameObject::destroy(root);
        GameObject::destroy(c.game_object());
        step();
    }
}

TEST_F(SplineTest, SwitchedOffPartsAndPausedTimeStopTheRide) {
    GameObject& root = route({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    SplineController& c = rider(&root, 2);
    auto* interpolator = c.get_component<SplineInterpolator>();
    ASSERT_NE(interpolator, nullptr); // added by the controller
    step(2);
    ASSERT_EQ(at(c), Vector3(2.5f, 0, 0));

    c.set_enabled(false); // the clock stops
    step(2);
    EXPECT_EQ(at(c), Vector3(2.5f, 0, 0));
    EXPECT_EQ(c.elapsed(), 0.5f);
    c.set_enabled(true);

    interpolator->set_enabled(false); // the object stays, the clock runs on
    step(2);
    EXPECT_EQ(at(c), Vector3(2.5f, 0, 0));
    EXPECT_EQ(c.elapsed(), 1.f);
    interpolator->set_enabled(true);
    step();
    EXPECT_EQ(at(c), Vector3(6.25f, 0, 0));

    engine->time().set_time_scale(0); // rides on scaled time
    step(3);
    EXPECT_EQ(at(c), Vector3(6.25f, 0, 0));
    engine->time().set_time_scale(2);
    step();
    EXPECT_EQ(at(c), Vector3(8.75f, 0, 0));
}

TEST_F(SplineTest, ANewRouteRestartsFromItsFirstPoint) {
    GameObject& first = route({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, "First");
    GameObject& second = route({{0, 0, 20}, {0, 0, 30}}, "Second");
    SplineController& c = rider(nullptr, 2);
    step(2);
    EXPECT_EQ(at(c), Vector3(0, 0, 0)); // no route: stays where it was made
    EXPECT_FALSE(c.is_playing());

    c.set_route_root(&first);
    EXPECT_EQ(at(c), Vector3(0, 0, 0));
    step(4);
    EXPECT_EQ(at(c), Vector3(5, 0, 0));

    // Written by name, as a script does: picked up on the next update.
    const Field* f = ClassRegistry::find("SplineController")->find_field("route_root");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->set(&c, "Second"));
    ASSERT_EQ(c.route_root.get(), &second);
    step();
    EXPECT_EQ(at(c), Vector3(0, 0, 20));
    EXPECT_EQ(c.elapsed(), 0.f);
    step(4);
    EXPECT_EQ(at(c), Vector3(0, 0, 25));
    EXPECT_EQ(c.transform().rotation(), Quaternion::look_rotation(Vector3::forward()));
}

TEST_F(SplineTest, LengthTimingAndBadRideTime) {
    // Segments of length 1 and 3 over 4 s: one second for the first, three for the second.
    GameObject& root = route({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    SplineController& c = rider(&root, 4);
    c.time_by_length = true;
    run_for(1);
    EXPECT_EQ(at(c), Vector3(1, 0, 0));
    run_for(1.5); // half of the second segment: (-0 + 9 * 1 + 9 * 4 - 7) / 16
    EXPECT_EQ(at(c), Vector3(2.375f, 0, 0));

    SplineController& bad = rider(&root, 0);
    tf::test::ExpectBadData expect;
    step(3);
    EXPECT_EQ(expect.reports().size(), 1u);
    EXPECT_EQ(at(bad), Vector3(4, 0, 0));
    EXPECT_TRUE(bad.finished());
}

TEST_F(SplineTest, LastCreatedIsTheControllerThatWokeLast) {
    GameObject& root = route({{0, 0, 0}, {1, 0, 0}});
    SplineController& a = rider(&root, 3);
    EXPECT_EQ(SplineController::last_created(), &a);

    GameObject& parked = GameObject::create("Parked");
    parked.set_active(false);
    auto* b = parked.add_component<SplineController>();
    EXPECT_EQ(SplineController::last_created(), &a); // asleep until its object is activated
    parked.set_active(true);
    EXPECT_EQ(SplineController::last_created(), b);

    GameObject::destroy(parked);
    step();
    EXPECT_EQ(SplineController::last_created(), nullptr);
}

} // namespace
