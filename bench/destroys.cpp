// Destroying a whole tree at the end of a frame (every scene unload does this): the cost per object
// of a 10 000-object tree against a 1 000-object tree, which stays flat when the destroy is linear.
//
//   BM_DestroyTree/<n>     the frame that destroys an n-object tree (counter ns_per_object)
//   BM_DestroyCostRatio    both sizes in alternating blocks, each destroy timed alone; counter "ratio" =
//   median
//                          per-object cost at 10 000 / median at 1 000 (the shared machine's noise
//                          hits both sizes alike)
//   bench: destroy_cost_ratio   that ratio, aim <= 1.5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"

namespace {

class Part : public tf::Component {
    TF_COMPONENT(Part, tf::Component)
public:
    int destroyed = 0;
    void on_destroy() override { ++destroyed; }
};

// A scene-like tree: a root with groups of 10 under it, each group with objects of a few levels.
tf::GameObject& build_tree(int objects) {
    tf::GameObject& root = tf::GameObject::create("root");
    root.add_component<Part>();
    std::vector<tf::Transform*> parents{&root.transform()};
    for (int i = 1; i < objects; ++i) {
        tf::GameObject& go = tf::GameObject::create("part");
        go.add_component<Part>();
        tf::Transform* parent = parents[static_cast<size_t>(i - 1) / 10];
        go.transform().set_parent(parent, false);
        parents.push_back(&go.transform());
    }
    return root;
}

double g_ratio = -1;

// Nanoseconds per object of one frame that destroys an n-object tree.
double timed_destroy(tf::Engine& engine, int n) {
    tf::GameObject& root = build_tree(n);
    engine.step(1.0 / 60); // starts the new components, outside the measure
    tf::GameObject::destroy(root);
    const auto t0 = std::chrono::steady_clock::now();
    engine.step(1.0 / 60);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_DestroyTree(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    tf::Engine engine(tf::app::headless_backends(true));
    for (auto _ : state) {
        state.PauseTiming();
        tf::GameObject& root = build_tree(n);
        engine.step(1.0 / 60); // starts the new components, outside the measure
        tf::GameObject::destroy(root);
        state.ResumeTiming();
        engine.step(1.0 / 60); // the frame's destroys run at its end
    }
    if (engine.object_count() != 0) state.SkipWithError("the tree was not destroyed");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DestroyCostRatio(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    std::vector<double> small, large;
    for (auto _ : state) {
        // Blocks of the same size, so that each size runs in its own steady state (as a game that
        // unloads scene after scene of one size would), with the same total of objects per block.
        for (int i = 0; i < 4; ++i)
            large.push_back(timed_destroy(engine, 10000));
        for (int i = 0; i < 40; ++i)
            small.push_back(timed_destroy(engine, 1000));
    }
    g_ratio = median(large) / median(small);
    state.counters["ratio"] = g_ratio;
    state.counters["ns_1000"] = median(small);
    state.counters["ns_10000"] = median(large);
}
BENCHMARK(BM_DestroyCostRatio)->Unit(benchmark::kMillisecond);

} // namespace

TF_REGISTER(Part) {}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tf::bench::report("destroy_cost_ratio", g_ratio, "ratio", "<=", 1.5);
    return 0;
}
