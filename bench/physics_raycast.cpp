// Ray casts and kinematic updates in a level-sized physics world: a 257 x 257 height field terrain
// 1000 units across with 200 creature colliders (capsules and boxes, kinematic, layer 8) on it.
//
//   BM_Raycast/<rays>          PhysicsWorld::raycast (items per second = rays per second)
//   BM_RawBulletRaycast/<rays> the same rays through btCollisionWorld::rayTest and Bullet's own
//                              ClosestRayResultCallback on the same world: the floor our layer adds to
//   BM_RaycastOverhead/<rays>  both, interleaved batch by batch; counter "ratio" = ours / raw time
//   BM_PushKinematic200        set_pose on all 200 creatures, then one physics step: a game frame's
//                              transform push (counter "frame_percent": share of a 60 Hz frame)
//   BM_SetPose200, BM_StepOnly  the two halves of that
//
// The same terrain as a scene of objects, with 2 000 colliders: 1 800 still (rocks and trees) and
// 200 creatures (kinematic bodies) that move every frame:
//
//   BM_SceneRaycast/<rays>/<colliders>  Physics::raycast, what game code calls, with nothing
//                              moving: the level above (200 creatures) and the 2 000 below
//   BM_SceneRaycastOverhead/<rays>/<per frame>  frames of 200 creature moves and then <per frame>
//                              rays: Physics::raycast (which pushes the moved transforms first)
//                              against the world's own raycast after set_pose of the same 200
//                              poses; counter "ratio" = ours / the world's. The moves themselves
//                              (game code) are timed in neither.
//
// Ray sets, from a camera 1.7 units over the terrain at random places, 500 units long: "look" aims
// anywhere around, 20 degrees down to 5 up (terrain hits, some sky); "aim" aims at the middle of a
// creature in sight within 500 units (creature hits).
// Targets: at least 1,000,000 rays per second on one core, ours within 1.2 x raw Bullet, and
// Physics::raycast within 1.2 x the world's own ray at 2 000 colliders with 200 moved per frame.
// After the table, one line per figure: "bench: NAME VALUE UNIT aim OP VALUE met|missed".

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <time.h>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "engine/backends/bullet/bullet_physics_world.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace {

/// The figures measured in this run, printed with their aims when the program ends (after the
/// benchmark library's table). The last run of a benchmark, its longest, gives the figure.
tf::bench::Figures figures;

/// This thread's CPU time: the machine is shared, and time spent preempted is not ours.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using tf::BodyId;
using tf::Quaternion;
using tf::Vector3;

constexpr int grid = 257;
constexpr float extent = 1000.0f;
constexpr float cell = extent / (grid - 1);
constexpr float ray_length = 500.0f;
constexpr int creatures = 200;
constexpr int ray_count = 8192;

float terrain_height(float x, float z) {
    return 20 + 15 * std::sin(x * 0.01f) * std::cos(z * 0.013f) +
           5 * std::sin(x * 0.05f + 1) * std::sin(z * 0.04f) +
           1.5f * std::sin(x * 0.31f) * std::cos(z * 0.27f);
}

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

struct Level {
    std::unique_ptr<tf::PhysicsWorld> world = tf::make_bullet_physics_world();
    std::vector<BodyId> bodies;
    std::vector<Vector3> positions;
    std::vector<Ray> look, aim;

    Level() {
        tf::configure_logging("warn");
        tf::HeightFieldShape hf;
        hf.width = hf.depth = grid;
        hf.cell_x = hf.cell_z = cell;
        hf.heights.reserve(grid * grid);
        for (int k = 0; k < grid; ++k)
            for (int i = 0; i < grid; ++i)
                hf.heights.push_back(terrain_height(i * cell - 500, k * cell - 500));
        tf::BodyDesc terrain;
        terrain.shape.geometry = std::move(hf);
        terrain.position = {-500, 0, -500};
        world->create_body(std::move(terrain));

        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> place(-480, 480), unit(0, 1);
        for (int i = 0; i < creatures; ++i) {
            tf::BodyDesc d;
            if (i % 2 == 0)
                d.shape.geometry = tf::CapsuleShape{0.5f + unit(rng), 2 + 4 * unit(rng), i % 4 == 0 ? 1 : 2};
            else
                d.shape.geometry =
                    tf::BoxShape{{0.5f + 2 * unit(rng), 0.5f + 2 * unit(rng), 0.5f + 3 * unit(rng)}};
            float x = place(rng), z = place(rng);
            d.position = {x, terrain_height(x, z) + 2, z};
            d.rotation = Quaternion::euler(0, 360 * unit(rng), 0);
            d.kind = tf::BodyKind::Kinematic;
            d.layer = 8;
            d.user = static_cast<std::uint64_t>(i + 1);
            bodies.push_back(world->create_body(std::move(d)));
            positions.push_back(Vector3{x, terrain_height(x, z) + 2, z});
        }
        // A level some seconds into play: the creatures have been moving and the tree has settled.
        for (int frame = 0; frame < 250; ++frame) {
            push(frame);
            world->step(0.02f);
        }

        std::uniform_real_distribution<float> yaw(0, 6.2831853f), pitch(-20 * 0.0174533f, 5 * 0.0174533f);
        std::uniform_int_distribution<int> pick(0, creatures - 1);
        while (static_cast<int>(look.size()) < ray_count) {
            float x = place(rng), z = place(rng);
            Vector3 eye{x, terrain_height(x, z) + 1.7f, z};
            float a = yaw(rng), p = pitch(rng);
            look.push_back({eye, {std::cos(p) * std::sin(a), std::sin(p), std::cos(p) * std::cos(a)}});
            Vector3 target;
            Quaternion heading;
            world->get_pose(bodies[static_cast<std::size_t>(pick(rng))], target, heading);
            Vector3 to = target - eye;
            if (to.magnitude() > ray_length) continue;
            // Only creatures in sight: hills hide most of them from a standing hunter.
            auto seen = world->raycast(eye, to, ray_length);
            if (seen && seen->user != 0) aim.push_back({eye, to.normalized()});
        }
        while (static_cast<int>(aim.size()) < ray_count)
            aim.push_back(aim[aim.size() % 256]);
    }

    const std::vector<Ray>& rays(int set) const { return set == 0 ? look : aim; }

    /// Moves every creature a little around its place, as their controllers do each frame.
    void push(int frame) {
        float t = static_cast<float>(frame) * 0.02f;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Vector3 p = positions[i];
            p.x += 3 * std::sin(t + static_cast<float>(i));
            p.z += 3 * std::cos(t * 0.7f + static_cast<float>(i));
            world->set_pose(bodies[i], p, Quaternion::euler(0, t * 30 + static_cast<float>(i), 0));
        }
    }
};

Level& level() {
    static Level instance;
    return instance;
}

const char* set_name(int set) {
    return set == 0 ? "look" : "aim";
}

void BM_Raycast(benchmark::State& state) {
    Level& l = level();
    const auto& rays = l.rays(static_cast<int>(state.range(0)));
    std::size_t i = 0, hits = 0, creature_hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & (ray_count - 1)];
        auto hit = l.world->raycast(r.origin, r.direction, ray_length);
        hits += hit.has_value();
        creature_hits += hit && hit->user != 0;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["creature_fraction"] =
        static_cast<double>(creature_hits) / static_cast<double>(state.iterations());
    state.SetLabel(set_name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Raycast)->Arg(0)->Arg(1);

bool raw_ray(btDiscreteDynamicsWorld& world, const Ray& r) {
    btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * ray_length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    return cb.hasHit();
}

void BM_RawBulletRaycast(benchmark::State& state) {
    Level& l = level();
    btDiscreteDynamicsWorld& world = *tf::bullet_world_of(*l.world);
    const auto& rays = l.rays(static_cast<int>(state.range(0)));
    std::size_t i = 0, hits = 0;
    for (auto _ : state)
        hits += raw_ray(world, rays[i++ & (ray_count - 1)]);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetLabel(set_name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RawBulletRaycast)->Arg(0)->Arg(1);

// Interleaves batches of the same 256 rays through both paths so that both see the same caches and
// clock speed; reports the time ratio.
void BM_RaycastOverhead(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    Level& l = level();
    btDiscreteDynamicsWorld& world = *tf::bullet_world_of(*l.world);
    const auto& rays = l.rays(static_cast<int>(state.range(0)));
    constexpr std::size_t batch = 256;
    std::size_t start = 0;
    double ours = 0, raw = 0;
    std::int64_t mismatches = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        std::size_t ours_hits = 0, raw_hits = 0;
        for (std::size_t k = 0; k < batch; ++k) {
            const Ray& r = rays[(start + k) & (ray_count - 1)];
            ours_hits += l.world->raycast(r.origin, r.direction, ray_length).has_value();
        }
        auto t1 = clock::now();
        for (std::size_t k = 0; k < batch; ++k)
            raw_hits += raw_ray(world, rays[(start + k) & (ray_count - 1)]);
        auto t2 = clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
        mismatches +=
            static_cast<std::int64_t>(ours_hits > raw_hits ? ours_hits - raw_hits : raw_hits - ours_hits);
        start += batch;
    }
    double n = static_cast<double>(state.iterations() * batch);
    state.counters["ours_ns"] = ours / n * 1e9;
    state.counters["raw_ns"] = raw / n * 1e9;
    state.counters["ratio"] = ours / raw;
    state.counters["hit_count_diff"] = static_cast<double>(mismatches);
    state.SetLabel(set_name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RaycastOverhead)->Arg(0)->Arg(1);

void BM_PushKinematic200(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    Level& l = level();
    int frame = 0;
    auto start = clock::now();
    for (auto _ : state) {
        l.push(frame++);
        l.world->step(0.02f);
    }
    double seconds = std::chrono::duration<double>(clock::now() - start).count();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * creatures);
    // The share of a 60 Hz frame, in percent.
    state.counters["frame_percent"] = seconds / static_cast<double>(state.iterations()) * 60 * 100;
}
BENCHMARK(BM_PushKinematic200);

void BM_SetPose200(benchmark::State& state) {
    Level& l = level();
    int frame = 0;
    for (auto _ : state)
        l.push(frame++);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * creatures);
}
BENCHMARK(BM_SetPose200);

void BM_StepOnly(benchmark::State& state) {
    Level& l = level();
    for (auto _ : state)
        l.world->step(0.02f);
}
BENCHMARK(BM_StepOnly);

// ---- the level as a scene of objects ---------------------------------------------------------------

constexpr int scene_movers = 200;

/// An engine with the terrain and `colliders` collider objects; the first 200 are creatures that
/// move, the rest still scenery.
struct SceneLevel {
    int colliders;
    std::unique_ptr<tf::Engine> engine;
    std::vector<tf::GameObject*> movers;
    std::vector<Vector3> homes;
    std::vector<Ray> look, aim;
    int frame = 0;

    explicit SceneLevel(int count) : colliders(count) {
        tf::configure_logging("warn");
        engine = std::make_unique<tf::Engine>(tf::app::headless_backends(true));
        tf::GameObject& ground = tf::GameObject::create("Terrain");
        ground.transform().set_position({-500, 0, -500});
        std::vector<float> heights;
        heights.reserve(grid * grid);
        for (int k = 0; k < grid; ++k)
            for (int i = 0; i < grid; ++i)
                heights.push_back(terrain_height(i * cell - 500, k * cell - 500));
        ground.add_component<tf::TerrainCollider>()->set_heights(grid, grid, std::move(heights), cell, cell);

        std::mt19937 rng(4321);
        std::uniform_real_distribution<float> place(-480, 480), unit(0, 1);
        for (int i = 0; i < colliders; ++i) {
            bool creature = i < scene_movers;
            tf::GameObject& go = tf::GameObject::create(creature ? "Creature" : "Rock");
            float x = place(rng), z = place(rng);
            Vector3 at{x, terrain_height(x, z) + (creature ? 2.f : 0.5f), z};
            go.transform().set_position_and_rotation(at, Quaternion::euler(0, 360 * unit(rng), 0));
            if (i % 3 == 0)
                go.add_component<tf::CapsuleCollider>()->set(0.5f + unit(rng), 2 + 4 * unit(rng),
                                                             i % 2 ? 1 : 2);
            else if (i % 3 == 1)
                go.add_component<tf::BoxCollider>()->set_size(
                    {1 + 4 * unit(rng), 1 + 4 * unit(rng), 1 + 6 * unit(rng)});
            else
                go.add_component<tf::SphereCollider>()->set_radius(0.5f + 2 * unit(rng));
            if (creature) {
                go.set_layer(8);
                go.add_component<tf::Rigidbody>()->set_is_kinematic(true);
                movers.push_back(&go);
                homes.push_back(at);
            }
        }
        // A level some seconds into play.
        for (int f = 0; f < 60; ++f) {
            move();
            engine->step(1.0 / 60);
        }

        std::uniform_real_distribution<float> yaw(0, 6.2831853f), pitch(-20 * 0.0174533f, 5 * 0.0174533f);
        std::uniform_int_distribution<int> pick(0, scene_movers - 1);
        while (static_cast<int>(look.size()) < ray_count) {
            float x = place(rng), z = place(rng);
            Vector3 eye{x, terrain_height(x, z) + 1.7f, z};
            float a = yaw(rng), p = pitch(rng);
            look.push_back({eye, {std::cos(p) * std::sin(a), std::sin(p), std::cos(p) * std::cos(a)}});
            Vector3 to = movers[static_cast<std::size_t>(pick(rng))]->transform().position() - eye;
            if (to.magnitude() > ray_length) continue;
            auto seen = tf::Physics::raycast(eye, to, ray_length);
            if (seen && seen->game_object()->name() == "Creature") aim.push_back({eye, to.normalized()});
        }
        while (static_cast<int>(aim.size()) < ray_count)
            aim.push_back(aim[aim.size() % 256]);
    }

    const std::vector<Ray>& rays(int set) const { return set == 0 ? look : aim; }

    /// Where creature i stands in frame f.
    void pose(std::size_t i, int f, Vector3& p, Quaternion& q) const {
        float t = static_cast<float>(f) * 0.02f;
        p = homes[i];
        p.x += 3 * std::sin(t + static_cast<float>(i));
        p.z += 3 * std::cos(t * 0.7f + static_cast<float>(i));
        q = Quaternion::euler(0, t * 30 + static_cast<float>(i), 0);
    }

    /// The next frame's creature moves, as their controllers make them.
    void move() {
        ++frame;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Vector3 p;
            Quaternion q;
            pose(i, frame, p, q);
            movers[i]->transform().set_position_and_rotation(p, q);
        }
    }
};

/// One engine runs at a time: asking for another collider count replaces the level.
SceneLevel& scene_level(int colliders) {
    static std::unique_ptr<SceneLevel> instance;
    if (!instance || instance->colliders != colliders) {
        instance.reset();
        instance = std::make_unique<SceneLevel>(colliders);
    }
    return *instance;
}

void BM_SceneRaycast(benchmark::State& state) {
    SceneLevel& l = scene_level(static_cast<int>(state.range(1)));
    const auto& rays = l.rays(static_cast<int>(state.range(0)));
    std::size_t i = 0, hits = 0;
    double start = thread_seconds();
    for (auto _ : state) {
        const Ray& r = rays[i++ & (ray_count - 1)];
        auto hit = tf::Physics::raycast(r.origin, r.direction, ray_length);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    double seconds = thread_seconds() - start;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetLabel(set_name(static_cast<int>(state.range(0))));
    figures.set(std::string("physics_level_rays_") + set_name(static_cast<int>(state.range(0))) +
                    (l.colliders == scene_movers ? "" : "_" + std::to_string(l.colliders) + "_colliders"),
                static_cast<double>(state.iterations()) / seconds / 1e6, "Mrays/s", ">=", 1.0);
}

void BM_SceneRaycastOverhead(benchmark::State& state) {
    SceneLevel& l = scene_level(2000);
    const auto& rays = l.rays(static_cast<int>(state.range(0)));
    const auto per_frame = static_cast<std::size_t>(state.range(1));
    tf::PhysicsSystem& physics = tf::physics_system();
    tf::PhysicsWorld& world = physics.world();
    std::vector<BodyId> bodies;
    for (tf::GameObject* go : l.movers)
        bodies.push_back(go->get_component<tf::Collider>()->body());
    std::vector<std::pair<Vector3, Quaternion>> poses(bodies.size());
    std::size_t start = 0, ours_hits = 0, raw_hits = 0;
    double ours = 0, raw = 0;
    auto our_frame = [&] {
        // The game moves its creatures (not timed), then casts; the first ray pushes the moves.
        l.move();
        double t0 = thread_seconds();
        for (std::size_t k = 0; k < per_frame; ++k) {
            const Ray& r = rays[(start + k) & (ray_count - 1)];
            ours_hits += tf::Physics::raycast(r.origin, r.direction, ray_length).has_value();
        }
        ours += thread_seconds() - t0;
    };
    auto world_frame = [&] {
        // The same kind of moves handed to the world directly, then the same rays.
        ++l.frame;
        for (std::size_t i = 0; i < bodies.size(); ++i)
            l.pose(i, l.frame, poses[i].first, poses[i].second);
        double t0 = thread_seconds();
        for (std::size_t i = 0; i < bodies.size(); ++i)
            world.set_pose(bodies[i], poses[i].first, poses[i].second);
        for (std::size_t k = 0; k < per_frame; ++k) {
            const Ray& r = rays[(start + k) & (ray_count - 1)];
            raw_hits += world.raycast(r.origin, r.direction, ray_length, tf::Physics::default_raycast_layers)
                            .has_value();
        }
        raw += thread_seconds() - t0;
    };
    bool ours_first = true;
    for (auto _ : state) {
        // Taking turns at going first: the second frame finds the first one's rays in the caches.
        if (ours_first) {
            our_frame();
            world_frame();
        } else {
            world_frame();
            our_frame();
        }
        ours_first = !ours_first;
        start += per_frame;
    }
    auto mismatches =
        static_cast<std::int64_t>(ours_hits > raw_hits ? ours_hits - raw_hits : raw_hits - ours_hits);
    double n = static_cast<double>(state.iterations()) * static_cast<double>(per_frame);
    state.counters["ours_ns"] = ours / n * 1e9;
    state.counters["raw_ns"] = raw / n * 1e9;
    state.counters["ratio"] = ours / raw;
    state.counters["hit_count_diff"] = static_cast<double>(mismatches);
    state.SetLabel(set_name(static_cast<int>(state.range(0))));
    // The headline: look rays, one per moved creature each frame (their ground checks and the aim).
    bool headline = state.range(0) == 0 && per_frame == scene_movers;
    figures.set(headline
                    ? std::string("physics_raycast_overhead")
                    : std::string("physics_raycast_overhead_") + set_name(static_cast<int>(state.range(0))) +
                          "_" + std::to_string(per_frame) + "_per_frame",
                ours / raw, "x", "<=", 1.2);
}

} // namespace

BENCHMARK(BM_SceneRaycast)
    ->Args({0, scene_movers})
    ->Args({1, scene_movers})
    ->Args({0, 2000})
    ->Args({1, 2000});
BENCHMARK(BM_SceneRaycastOverhead)->Args({0, 200})->Args({1, 200})->Args({0, 20})->Args({0, 1});
