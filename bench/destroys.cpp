// Destroying a whole tree at the end of a frame (every scene unload does this): the cost per object
// of a 10 000-object tree against a 1 000-object tree, which stays flat when the destroy is linear.
//
//   bench: destroy_cost_ratio   per-object cost at 10 000 / at 1 000, aim <= 1.5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

std::map<int, double> g_ns_per_object;

void BM_DestroyTree(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const int n = static_cast<int>(state.range(0));
    tf::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        tf::GameObject& root = build_tree(n);
        tf::GameObject::destroy(root);
        state.ResumeTiming();
        engine.step(1.0 / 60); // the frame's destroys run at its end
    }
    if (engine.object_count() != 0) state.SkipWithError("the tree was not destroyed");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Keeps the per-object figures of the runs for the summary lines.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("ns_per_object");
            if (r.error_occurred || it == r.counters.end()) continue;
            const std::string name = r.benchmark_name();
            const int n = std::stoi(name.substr(name.rfind('/') + 1));
            g_ns_per_object[n] = it->second.value;
        }
    }
};

} // namespace

TF_REGISTER(Part) {}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_ns_per_object.count(1000) && g_ns_per_object.count(10000)) {
        const double ratio = g_ns_per_object[10000] / g_ns_per_object[1000];
        std::printf("bench: destroy_cost_ratio %.2f ratio aim <= 1.5 %s\n", ratio, ratio <= 1.5 ? "met" : "missed");
    }
    return 0;
}
