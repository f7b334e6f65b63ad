// 1 000 dinosaurs from the species prefabs in one level: what their behaviour costs per creature
// and frame (the update, delayed-call and routine phases: route following, then after an alert
// the reactions), with the animators and physics of the same frames reported beside, not inside.
// The same level with 10 and 100 creatures gives the scaling table and the ratio 1000 : 100, which
// stays near 1 when the cost per creature does not grow with their number. Each size is played
// three times and its best run counts: the 1000-creature run lives in the shared last-level
// cache, where other work on the machine can double a single run's figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "creatures/dinos_controller.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "prefabs/creature_prefabs.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kSpecies[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13};

// Marks the phase boundaries of each frame: the creature logic runs between the last physics
// step and the tween phase; the animators between the tweens and rendering.
class PhaseClock : public tf::EngineSystem {
public:
    void run_phase(tf::Phase p, tf::Engine&) override {
        const Clock::time_point now = Clock::now();
        switch (p) {
        case tf::Phase::Input:
            frame_start_ = now;
            last_physics_ = now;
            break;
        case tf::Phase::Physics:
            last_physics_ = now;
            break;
        case tf::Phase::Tweens:
            if (measuring) {
                logic += seconds(last_physics_, now);
                physics += seconds(frame_start_, last_physics_);
            }
            tweens_ = now;
            break;
        case tf::Phase::Render:
            if (measuring) animators += seconds(tweens_, now);
            break;
        default:
            break;
        }
    }
    bool measuring = false;
    double logic = 0, physics = 0, animators = 0;

private:
    static double seconds(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    }
    Clock::time_point frame_start_, last_physics_, tweens_;
};

struct Result {
    double logic_us = 0, animators_us = 0, physics_us = 0; ///< per creature per frame
};
std::map<int, Result> g_results;

Result run_level(int n) {
    tf::Engine engine(tf::app::headless_backends(true));
    auto& level = tf::GameObject::create("Level_1");
    auto& ground = tf::GameObject::create("Ground", &level.transform());
    ground.set_layer(8);
    ground.add_component<tf::BoxCollider>()->set_size({2000, 1, 2000});
    ground.transform().set_position({0, -0.5f, 0});
    auto& player = tf::GameObject::create("Player");
    player.set_tag("Player");
    player.transform().set_position({0, 2, -900});
    std::vector<Dinos_Controller*> dinos;
    const int side = 40;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i % side) * 12 - 240, z = static_cast<float>(i / side) * 12 - 150;
        auto& route = tf::GameObject::create("Route", &level.transform());
        route.transform().set_position({x + 3, 0, z + 60});
        auto& refuge = tf::GameObject::create("Refuge", &level.transform());
        refuge.transform().set_position({x - 60, 0, z});
        tf::GameObject& go = prefabs::dinosaur_prefab(kSpecies[i % 12]).build(&level.transform());
        go.transform().set_position({x, 0, z});
        auto* dino = go.get_component<Dinos_Controller>();
        dino->_target = &route;
        dino->RunAway_Target = &refuge;
        dino->Is_RunAway = i % 2 == 0;
        dino->Is_Attack = i % 2 == 1;
        dino->m_CurrentDinoState =
            i % 4 == 3 ? Dinos_Controller::Dino_State::Run : Dinos_Controller::Dino_State::Idle;
        dinos.push_back(dino);
    }
    tf::physics_system();
    tf::animation_system(engine);
    auto& clock = engine.add_system(std::make_unique<PhaseClock>());
    for (int f = 0; f < 20; ++f)
        engine.step(kFrame);
    int frames = 0;
    clock.measuring = true;
    for (int f = 0; f < 180; ++f, ++frames)
        engine.step(kFrame); // route following
    for (Dinos_Controller* d : dinos)
        d->Next_Behaviour();
    for (int f = 0; f < 180; ++f, ++frames)
        engine.step(kFrame); // the alert, then fleeing and charging
    const double per = 1e6 / (static_cast<double>(n) * frames);
    return {clock.logic * per, clock.animators * per, clock.physics * per};
}

Result best_of(int n, int runs) {
    Result best = run_level(n);
    for (int i = 1; i < runs; ++i) {
        const Result r = run_level(n);
        best.logic_us = std::min(best.logic_us, r.logic_us);
        best.animators_us = std::min(best.animators_us, r.animators_us);
        best.physics_us = std::min(best.physics_us, r.physics_us);
    }
    return best;
}

void BM_DinosaursFromPrefabs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Result r;
    for (auto _ : state)
        r = best_of(n, 3);
    g_results[n] = r;
    state.counters["logic_us_per_creature_frame"] = r.logic_us;
    state.counters["animators_us_per_creature_frame"] = r.animators_us;
    state.counters["physics_us_per_creature_frame"] = r.physics_us;
    if (n != 1000) {
        tf::bench::report(("creatures_behaviour_per_creature_frame_" + std::to_string(n)).c_str(), r.logic_us,
                          "us", "<=", 0.5);
        return;
    }
    tf::bench::report("creatures_behaviour_per_creature_frame", r.logic_us, "us", "<=", 0.5);
    if (g_results.count(100))
        tf::bench::report("creatures_cost_ratio_1000_to_100", r.logic_us / g_results[100].logic_us, "x",
                          "<=", 1.2);
    std::printf("beside: animators %.3f us, physics %.3f us per creature and frame (1000 creatures)\n",
                r.animators_us, r.physics_us);
    std::printf("scaling:  creatures  behaviour us/creature/frame  growth\n");
    double previous = 0;
    for (const auto& [count, result] : g_results) {
        if (previous > 0)
            std::printf("scaling:  %9d  %27.3f  %.2f x\n", count, result.logic_us,
                        result.logic_us / previous);
        else
            std::printf("scaling:  %9d  %27.3f  -\n", count, result.logic_us);
        previous = result.logic_us;
    }
}

BENCHMARK(BM_DinosaursFromPrefabs)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
