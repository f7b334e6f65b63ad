#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "physics_fixture.hpp"

namespace tf {
namespace {

using test::near;

class Raycast : public test::PhysicsTest {};

TEST_F(Raycast, HitsTheFaceOfABoxWithPointNormalDistanceAndIds) {
    BodyId id = box({0, 0, 10}, {1, 1, 1}, BodyKind::Static, 42);
    auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_TRUE(near(hit->point, {0, 0, 9}, 1e-3f));
    EXPECT_TRUE(near(hit->normal, {0, 0, -1}, 1e-3f));
    EXPECT_EQ(hit->body, id);
    EXPECT_EQ(hit->user, 42u);
}

// A scene along +z: a trigger at z = 5, a layer-0 box face at z = 9, a layer-3 box face at z = 19.
class RaycastScene : public Raycast {
protected:
    RaycastScene() {
        trigger = trigger_box({0, 0, 5}, {1, 1, 1}, BodyKind::Static, 1);
        near_box = box({0, 0, 10}, {1, 1, 1}, BodyKind::Static, 2, 0);
        far_box = box({0, 0, 20}, {1, 1, 1}, BodyKind::Static, 3, 3);
    }
    BodyId trigger, near_box, far_box;
};

TEST_F(RaycastScene, NearestHitByMaskDistanceAndTriggers) {
    struct Case {
        const char* what;
        Vector3 direction;
        float max_distance;
        std::uint32_t mask;
        bool hit_triggers;
        std::optional<float> distance; // nullopt: no hit
    };
    const Case cases[] = {
        {"nearest solid body", {0, 0, 1}, 100, all_layers, false, 9},
        {"direction is normalized", {0, 0, 5}, 100, all_layers, false, 9},
        {"just past the face", {0, 0, 1}, 9.5f, all_layers, false, 9},
        {"stops short of the face", {0, 0, 1}, 8.5f, all_layers, false, std::nullopt},
        {"layer 0 masked out", {0, 0, 1}, 100, 1u << 3, false, 19},
        {"both layers masked out", {0, 0, 1}, 100, ~((1u << 0) | (1u << 3)), false, std::nullopt},
        {"empty mask", {0, 0, 1}, 100, 0, true, std::nullopt},
        {"triggers when asked", {0, 0, 1}, 100, all_layers, true, 4},
        {"away from everything", {0, 0, -1}, 100, all_layers, true, std::nullopt},
        {"zero direction", {0, 0, 0}, 100, all_layers, true, std::nullopt},
        {"zero distance", {0, 0, 1}, 0, all_layers, true, std::nullopt},
        {"infinite distance is cut, not lost", {0, 0, 1}, INFINITY, all_layers, false, 9},
    };
    for (const Case& c : cases) {
        auto hit = world->raycast({0, 0, 0}, c.direction, c.max_distance, c.mask, c.hit_triggers);
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.what;
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 1e-3f) << c.what;
        }
    }
}

TEST_F(RaycastScene, AllHitsOnePerBodyNearestFirst) {
    auto hits = world->raycast_all({0, 0, 0}, {0, 0, 1}, 100, all_layers, true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].body, trigger);
    EXPECT_EQ(hits[1].body, near_box);
    EXPECT_EQ(hits[2].body, far_box);
    EXPECT_NEAR(hits[0].distance, 4, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 9, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 19, 1e-3f);
    EXPECT_EQ(hits[2].user, 3u);

    auto solid = world->raycast_all({0, 0, 0}, {0, 0, 1}, 15);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0].body, near_box);
}

TEST_F(RaycastScene, LayerChangesDisabledAndDestroyedBodies) {
    world->set_layer(near_box, 5);
    EXPECT_EQ(world->layer(near_box), 5u);
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 3)->distance, 19, 1e-3f);
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 5)->distance, 9, 1e-3f);

    world->set_enabled(near_box, false);
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 19, 1e-3f);
    world->set_enabled(near_box, true);
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 9, 1e-3f);

    world->destroy_body(near_box);
    EXPECT_FALSE(world->is_valid(near_box));
    EXPECT_EQ(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->body, far_box);
    // A new body may take the freed slot; the old id still names nothing.
    BodyId replacement = box({0, 0, 10}, {1, 1, 1});
    EXPECT_NE(replacement, near_box);
    EXPECT_FALSE(world->is_valid(near_box));
    world->set_pose(near_box, {0, 0, 50}, Quaternion::identity());
    EXPECT_EQ(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->body, replacement);
}

TEST_F(Raycast, PrimitivesAgainstHandWorkedHits) {
    // Sphere of radius 2 at z = 10, ray offset by 1: z = 10 - sqrt(3), normal (1, 0, -sqrt(3)) / 2.
    sphere({0, 0, 10}, 2);
    auto s = world->raycast({1, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(s);
    EXPECT_TRUE(near(s->point, {1, 0, 10 - std::sqrt(3.0f)}, 2e-3f));
    EXPECT_TRUE(near(s->normal, {0.5f, 0, -std::sqrt(3.0f) / 2}, 2e-3f));

    // Box turned 45 degrees about y: the ray meets its vertical edge at 10 - sqrt(2).
    box({0, 0, 10}, {1, 1, 1}, BodyKind::Static, 0, 1, Quaternion::euler(0, 45, 0));
    auto b = world->raycast({0, 0.5f, 0}, {0, 0, 1}, 100, 1u << 1);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->distance, 10 - std::sqrt(2.0f), 2e-3f);

    // Capsule along x, radius 0.5, height 4, at z = 20: cylinder at x = 1.5, cap (centre x = 1.5) at
    // x = 1.8 gives z = 20 - sqrt(0.25 - 0.09) = 19.6.
    BodyDesc capsule;
    capsule.shape.geometry = CapsuleShape{0.5f, 4.0f, 0};
    capsule.position = {0, 0, 20};
    capsule.layer = 2;
    world->create_body(capsule);
    EXPECT_NEAR(world->raycast({1.4f, 0, 0}, {0, 0, 1}, 100, 1u << 2)->distance, 19.5f, 2e-3f);
    EXPECT_NEAR(world->raycast({1.8f, 0, 0}, {0, 0, 1}, 100, 1u << 2)->distance, 19.6f, 2e-3f);
    EXPECT_FALSE(world->raycast({2.1f, 0, 0}, {0, 0, 1}, 100, 1u << 2));
}

TEST_F(Raycast, CenterAndScaleMoveTheShapeNotThePose) {
    BodyDesc d;
    d.shape.geometry = BoxShape{{1, 1, 1}};
    d.shape.center = {0, 0, 2};
    d.scale = {2, 2, 2};
    d.position = {0, 0, 10};
    BodyId id = world->create_body(d);
    // Centre (0, 0, 4) after scaling, half extent 2: the face is at z = 12.
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 12, 1e-3f);
    EXPECT_TRUE(near(position(id), {0, 0, 10}, 1e-5f));

    world->set_scale(id, {1, 1, 1});
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 11, 1e-3f);
    // Turned half a turn about y the centre points back at the origin: face at 10 - 2 - 1 = 7.
    world->set_pose(id, {0, 0, 10}, Quaternion::euler(0, 180, 0));
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 7, 1e-3f);
    EXPECT_EQ(rotation(id), Quaternion::euler(0, 180, 0));
    world->set_shape(id, ShapeDesc{SphereShape{0.5f}, {}});
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 9.5f, 1e-3f);
}

TEST_F(Raycast, LongRaysStayExact) {
    // A sniper's range: hits hundreds of units away keep millimetres.
    box({0, 0, 400}, {1, 1, 1});
    auto b = world->raycast({0, 0, 0}, {0.5f, 0.5f, 399}, 1000);
    ASSERT_TRUE(b);
    EXPECT_TRUE(near(b->point, {0.5f, 0.5f, 399}, 1e-3f));
    EXPECT_NEAR(b->distance, std::sqrt(0.5f + 399.0f * 399.0f), 1e-3f);
    EXPECT_TRUE(near(b->normal, {0, 0, -1}, 1e-5f));

    sphere({0, 0, 300}, 1);
    auto s = world->raycast({0.6f, 0, 0}, {0, 0, 1}, 1000);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->distance, 300 - 0.8f, 1e-3f);
    EXPECT_TRUE(near(s->normal, {0.6f, 0, -0.8f}, 1e-4f));

    // Capsule along y (radius 0.5, height 3): its upper cap's centre is at y = 1; the ray passes 0.3
    // to the side and 0.2 above it.
    BodyDesc capsule;
    capsule.shape.geometry = CapsuleShape{0.5f, 3, 1};
    capsule.position = {0, 0, 250};
    world->create_body(capsule);
    auto c = world->raycast({0.3f, 1.2f, 0}, {0, 0, 1}, 1000);
    ASSERT_TRUE(c);
    float dz = std::sqrt(0.25f - 0.13f);
    EXPECT_NEAR(c->distance, 250 - dz, 1e-3f);
    EXPECT_TRUE(near(c->normal, Vector3(0.3f, 0.2f, -dz) / 0.5f, 1e-3f));
    EXPECT_NEAR(world->raycast({0.45f, 0, 0}, {0, 0, 1}, 1000)->distance, 250 - std::sqrt(0.25f - 0.2025f),
                1e-3f);
    EXPECT_FALSE(world->raycast({0.3f, 1.45f, 0}, {0, 0, 1}, 1000));
}

TEST_F(Raycast, RayStartingInsideAShapeDoesNotHitIt) {
    box({0, 0, 0}, {1, 1, 1});
    sphere({0, 5, 0}, 1);
    BodyDesc capsule;
    capsule.shape.geometry = CapsuleShape{0.5f, 3, 0};
    capsule.position = {0, -5, 0};
    world->create_body(capsule);
    MeshShape hull;
    hull.convex = true;
    hull.vertices = {{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {0, 0, 1}};
    BodyDesc h;
    h.shape.geometry = hull;
    h.position = {5, 0, 0};
    world->create_body(h);
    BodyId beyond = box({0, 0, 10}, {10, 10, 1});
    for (Vector3 origin :
         {Vector3{0, 0, 0}, Vector3{0, 5.5f, 0}, Vector3{1.2f, -5, 0}, Vector3{5, -0.2f, 0}}) {
        auto hit = world->raycast(origin, {0, 0, 1}, 100);
        ASSERT_TRUE(hit) << origin;
        EXPECT_EQ(hit->body, beyond) << origin;
    }
}

// Height fields: 5 x 5 samples, the body placed at (10, 0, 10).
class HeightFieldRay : public Raycast {
protected:
    BodyId field(std::vector<float> heights, float cell_x, float cell_z) {
        HeightFieldShape hf;
        hf.width = 5;
        hf.depth = 5;
        hf.heights = std::move(heights);
        hf.cell_x = cell_x;
        hf.cell_z = cell_z;
        BodyDesc d;
        d.shape.geometry = hf;
        d.position = {10, 0, 10};
        return world->create_body(d);
    }
    static std::vector<float> samples(float (*height)(int i, int k)) {
        std::vector<float> h;
        for (int k = 0; k < 5; ++k)
            for (int i = 0; i < 5; ++i)
                h.push_back(height(i, k));
        return h;
    }
};

TEST_F(HeightFieldRay, FlatFieldAtItsHeight) {
    field(samples([](int, int) { return 3.0f; }), 2, 2);
    auto hit = world->raycast({14, 10, 14}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7, 1e-3f);
    EXPECT_TRUE(near(hit->normal, {0, 1, 0}, 1e-4f));
    // The grid covers x and z from 10 to 18; outside it there is nothing.
    EXPECT_FALSE(world->raycast({9.5f, 10, 14}, {0, -1, 0}, 100));
    EXPECT_FALSE(world->raycast({18.5f, 10, 14}, {0, -1, 0}, 100));
    EXPECT_TRUE(world->raycast({17.9f, 10, 17.9f}, {0, -1, 0}, 100));
}

TEST_F(HeightFieldRay, SlopeAlongXWithNegativeHeights) {
    // h = i - 2 with cells of 2 along x: y = (x - 10) / 2 - 2 in world terms.
    field(samples([](int i, int) { return i - 2.0f; }), 2, 1);
    for (float x : {10.5f, 13.0f, 17.0f}) {
        auto hit = world->raycast({x, 10, 12}, {0, -1, 0}, 100);
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->point.y, (x - 10) / 2 - 2, 1e-3f) << x;
        EXPECT_TRUE(near(hit->normal, Vector3(-0.5f, 1, 0).normalized(), 1e-4f)) << x;
    }
    // A level ray at y = 0 meets the slope where (x - 10) / 2 - 2 = 0, at x = 14.
    auto side = world->raycast({5, 0, 12}, {1, 0, 0}, 100);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.x, 14, 1e-3f);
}

TEST_F(HeightFieldRay, RowsRunAlongZ) {
    // h = k: the field rises along z only.
    field(samples([](int, int k) { return static_cast<float>(k); }), 1, 1);
    EXPECT_NEAR(world->raycast({11, 10, 13}, {0, -1, 0}, 100)->point.y, 3, 1e-3f);
    EXPECT_NEAR(world->raycast({13, 10, 11}, {0, -1, 0}, 100)->point.y, 1, 1e-3f);
    EXPECT_NEAR(world->raycast({12.5f, 10, 12.5f}, {0, -1, 0}, 100)->point.y, 2.5f, 1e-3f);
}

TEST_F(HeightFieldRay, SinglePeakAtItsSample) {
    field(samples([](int i, int k) { return i == 2 && k == 2 ? 4.0f : 0.0f; }), 1, 1);
    EXPECT_NEAR(world->raycast({12, 10, 12}, {0, -1, 0}, 100)->point.y, 4, 1e-3f);
    EXPECT_NEAR(world->raycast({10.5f, 10, 10.5f}, {0, -1, 0}, 100)->point.y, 0, 1e-3f);
}

TEST_F(HeightFieldRay, RandomRaysMeetTheSurfaceWhereItIs) {
    // A bumpy 33 x 33 field with cells of 1.5; rays from above at random places and slopes. The hit
    // must be the first point where the ray goes under the surface of the documented triangles, found
    // here by stepping along the ray.
    constexpr int n = 33;
    constexpr float cell = 1.5f;
    auto sample = [](int i, int k) {
        return 3 * std::sin(0.7f * i) * std::cos(0.5f * k) + static_cast<float>((i * k) % 7) * 0.3f;
    };
    HeightFieldShape hf;
    hf.width = hf.depth = n;
    hf.cell_x = hf.cell_z = cell;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            hf.heights.push_back(sample(i, k));
    BodyDesc d;
    d.shape.geometry = hf;
    d.position = {-20, 1, -20};
    world->create_body(d);
    auto surface = [&](float x, float z) {
        float gx = (x + 20) / cell, gz = (z + 20) / cell;
        int i = static_cast<int>(gx), k = static_cast<int>(gz);
        float u = gx - i, v = gz - k;
        if (u + v <= 1)
            return 1 + sample(i, k) + u * (sample(i + 1, k) - sample(i, k)) +
                   v * (sample(i, k + 1) - sample(i, k));
        return 1 + sample(i + 1, k + 1) + (1 - u) * (sample(i, k + 1) - sample(i + 1, k + 1)) +
               (1 - v) * (sample(i + 1, k) - sample(i + 1, k + 1));
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-18, 26), angle(0, 6.2831853f), dip(0.05f, 1.2f);
    int hits = 0;
    for (int r = 0; r < 60; ++r) {
        Vector3 origin{place(rng), 8, place(rng)};
        float a = angle(rng), p = dip(rng);
        Vector3 dir{std::cos(p) * std::sin(a), -std::sin(p), std::cos(p) * std::cos(a)};
        float expected = -1;
        for (float t = 0; t < 60; t += 0.002f) {
            Vector3 q = origin + dir * t;
            if (q.x < -20 || q.x > 28 || q.z < -20 || q.z > 28) break;
            if (q.y <= surface(q.x, q.z)) {
                expected = t;
                break;
            }
        }
        auto hit = world->raycast(origin, dir, 60);
        ASSERT_EQ(hit.has_value(), expected >= 0) << "ray " << r;
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(hit->distance, expected, 0.005f) << "ray " << r;
        EXPECT_NEAR(hit->point.y, surface(hit->point.x, hit->point.z), 1e-3f) << "ray " << r;
        EXPECT_GT(hit->normal.y, 0) << "ray " << r;
    }
    EXPECT_GT(hits, 40);
}

// A level in small: flat ground at y = 0 over -100..100, a few hundred still spheres (some on layer 3)
// and kinematic spheres that move. Every ray's nearest hit and its list of hits must match the ray
// tested against each sphere and the ground plane one by one, whatever state the broadphase is in:
// the bodies just made, settled after some steps, moved, and after more scenery and some removals.
// (Distances within a centimetre: a ray grazing a sphere a hundred units out is that sensitive.)
TEST_F(HeightFieldRay, CrowdedLevelMatchesEveryBodyTestedOneByOne) {
    HeightFieldShape hf;
    hf.width = hf.depth = 5;
    hf.cell_x = hf.cell_z = 50;
    hf.heights.assign(25, 0.0f);
    BodyDesc ground;
    ground.shape.geometry = hf;
    ground.position = {-100, 0, -100};
    BodyId ground_id = world->create_body(ground);

    struct Ball {
        BodyId id;
        Vector3 center;
        float radius;
        std::uint32_t layer;
    };
    std::vector<Ball> balls;
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> place(-95, 95), lift(0, 6), size(0.3f, 2.5f), unit(0, 1);
    auto add = [&](int count, BodyKind kind) {
        for (int i = 0; i < count; ++i) {
            BodyDesc d;
            float r = size(rng);
            d.shape.geometry = SphereShape{r};
            d.position = {place(rng), lift(rng), place(rng)};
            d.kind = kind;
            d.layer = unit(rng) < 0.2f ? 3 : 0;
            balls.push_back({world->create_body(d), d.position, r, d.layer});
        }
    };
    add(300, BodyKind::Static);
    add(40, BodyKind::Kinematic);

    // The entry distance into a sphere by the quadratic formula (in double: in float it loses
    // millimetres a hundred units out); none from inside.
    auto enter_sphere = [](Vector3 o, Vector3 d, const Ball& b) -> std::optional<float> {
        double ox = o.x - b.center.x, oy = o.y - b.center.y, oz = o.z - b.center.z;
        double half_b = ox * d.x + oy * d.y + oz * d.z;
        double c = ox * ox + oy * oy + oz * oz - static_cast<double>(b.radius) * b.radius;
        if (c <= 0 || half_b * half_b - c < 0) return std::nullopt;
        double t = -half_b - std::sqrt(half_b * half_b - c);
        return t >= 0 ? std::optional<float>(static_cast<float>(t)) : std::nullopt;
    };
    constexpr float length = 150;
    auto check = [&](const char* phase) {
        std::uniform_real_distribution<float> height(0.5f, 12), yaw(0, 6.2831853f), pitch(-0.6f, 0.2f);
        for (int r = 0; r < 400; ++r) {
            Vector3 o{place(rng), height(rng), place(rng)};
            float a = yaw(rng), p = pitch(rng);
            Vector3 d{std::cos(p) * std::sin(a), std::sin(p), std::cos(p) * std::cos(a)};
            std::uint32_t mask = r % 2 ? all_layers : ~(1u << 3);
            std::optional<float> nearest;
            std::optional<BodyId> nearest_body;
            std::size_t count = 0;
            auto consider = [&](float t, BodyId id, std::uint32_t layer) {
                if (t > length || !(mask & (1u << layer))) return;
                ++count;
                if (!nearest || t < *nearest) {
                    nearest = t;
                    nearest_body = id;
                }
            };
            for (const Ball& b : balls)
                if (auto t = enter_sphere(o, d, b)) consider(*t, b.id, b.layer);
            if (d.y < 0) {
                float t = -o.y / d.y;
                Vector3 q = o + d * t;
                if (std::fabs(q.x) <= 100 && std::fabs(q.z) <= 100) consider(t, ground_id, 0);
            }
            auto hit = world->raycast(o, d, length, mask);
            ASSERT_EQ(hit.has_value(), nearest.has_value()) << phase << ", ray " << r;
            if (hit) {
                EXPECT_NEAR(hit->distance, *nearest, 0.01f) << phase << ", ray " << r;
                EXPECT_EQ(hit->body, *nearest_body) << phase << ", ray " << r;
            }
            EXPECT_EQ(world->raycast_all(o, d, length, mask).size(), count) << phase << ", ray " << r;
        }
    };

    check("just made");
    steps(5);
    check("settled");
    std::uniform_real_distribution<float> nudge(-4, 4);
    for (int frame = 0; frame < 10; ++frame) {
        for (std::size_t i = 300; i < balls.size(); ++i) {
            balls[i].center += Vector3{nudge(rng), 0, nudge(rng)};
            world->set_pose(balls[i].id, balls[i].center, Quaternion::identity());
        }
        steps(1);
    }
    check("moved");
    add(200, BodyKind::Static);
    for (int i = 0; i < 50; ++i) {
        world->destroy_body(balls[static_cast<std::size_t>(i) * 3].id);
        balls[static_cast<std::size_t>(i) * 3].radius = 0; // no longer met
    }
    std::erase_if(balls, [](const Ball& b) { return b.radius == 0; });
    check("more scenery, some removed");
    steps(5);
    check("settled again");
}

TEST_F(HeightFieldRay, WrongSampleCountIsReportedAndFilled) {
    test::ExpectBadData bad;
    field({1, 1, 1}, 1, 1);
    EXPECT_TRUE(bad.any_contains("height field"));
    // The first three samples of the first row are 1, the rest 0: between rows 0 and 1 the ground
    // falls linearly along z.
    EXPECT_NEAR(world->raycast({10.2f, 10, 10.2f}, {0, -1, 0}, 100)->point.y, 0.8f, 1e-3f);
    EXPECT_NEAR(world->raycast({13.5f, 10, 13.5f}, {0, -1, 0}, 100)->point.y, 0, 1e-3f);
}

TEST_F(Raycast, TriangleMeshIsHitFromBothSides) {
    // A 4 x 4 quad at y = 1 and a ramp rising from y = 0 at z = 10 to y = 2 at z = 12.
    MeshShape mesh;
    mesh.vertices = {{0, 1, 0},  {4, 1, 0},  {4, 1, 4},  {0, 1, 4},
                     {0, 0, 10}, {4, 0, 10}, {4, 2, 12}, {0, 2, 12}};
    mesh.indices = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    BodyDesc d;
    d.shape.geometry = mesh;
    d.position = {10, 0, 0};
    d.user = 7;
    world->create_body(d);

    auto down = world->raycast({11, 5, 1}, {0, -1, 0}, 100);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 4, 1e-4f);
    EXPECT_TRUE(near(down->normal, {0, 1, 0}, 1e-4f));
    EXPECT_EQ(down->user, 7u);
    auto up = world->raycast({11, -5, 1}, {0, 1, 0}, 100);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->distance, 6, 1e-4f);
    EXPECT_TRUE(near(up->normal, {0, -1, 0}, 1e-4f));

    auto ramp = world->raycast({12, 5, 11}, {0, -1, 0}, 100);
    ASSERT_TRUE(ramp);
    EXPECT_NEAR(ramp->point.y, 1, 1e-4f);
    EXPECT_TRUE(near(ramp->normal, Vector3(0, 1, -1).normalized(), 1e-4f));
    EXPECT_FALSE(world->raycast({15, 5, 1}, {0, -1, 0}, 100));
}

TEST_F(Raycast, ConvexMeshAndBadMeshData) {
    MeshShape hull;
    hull.convex = true;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                hull.vertices.push_back({x, y, z});
    BodyDesc d;
    d.shape.geometry = hull;
    d.position = {0, 0, 10};
    world->create_body(d);
    // The hull keeps a thin collision margin around it.
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 9, 0.02f);

    test::ExpectBadData bad;
    MeshShape broken;
    broken.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    broken.indices = {0, 1, 2, 0, 1, 9, 0};
    BodyDesc m;
    m.shape.geometry = broken;
    m.position = {20, 0, 0};
    m.kind = BodyKind::Dynamic;
    BodyId id = world->create_body(m);
    EXPECT_TRUE(bad.any_contains("multiple of 3"));
    EXPECT_TRUE(bad.any_contains("index past"));
    EXPECT_TRUE(bad.any_contains("cannot be dynamic"));
    EXPECT_EQ(world->kind(id), BodyKind::Kinematic);
    EXPECT_TRUE(world->raycast({20.2f, 1, 0.2f}, {0, -1, 0}, 10));
}

} // namespace
} // namespace tf
