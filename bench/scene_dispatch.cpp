// Cost of the per-frame update dispatch: a frame over 10 000 enabled components, per component.
#include <benchmark/benchmark.h>

#include "app/backends.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"

namespace {

class Spinner : public tf::Component {
    TF_COMPONENT(Spinner, tf::Component)
public:
    void update() override { angle += 1.0f; }
    float angle = 0;
};

} // namespace

TF_REGISTER(Spinner) {}

static void BM_UpdateDispatch(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        tf::GameObject::create("s").add_component<Spinner>();
    engine.step(1.0 / 60); // starts
    for (auto _ : state)
        engine.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The frame's fixed cost with nothing to update (the baseline the dispatch figure includes).
static void BM_EmptyFrame(benchmark::State& state) {
    tf::Engine engine(tf::app::headless_backends(true));
    for (auto _ : state)
        engine.step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
