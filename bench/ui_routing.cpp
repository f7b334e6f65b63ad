// Pointer routing over a 200-element canvas: 10 panels of 19 buttons (200 graphics).
//   BM_UiRaycast        one hit test as a query from game code or a script helper pays it: the
//                       check that the kept draw list still matches the UI, then the topmost search
//                       (prints bench: ui_raycast, aim <= 2 us per call)
//   BM_UiRoutedFrame    a whole headless frame that routes one pointer event (press or release,
//                       alternating, so every other frame clicks a button)
//   BM_UiIdleFrame      the same frame with the pointer resting: the baseline to subtract
// items_per_second: hit tests / frames per second (its inverse is the time per routed event).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "ui_scene.hpp"

using namespace tf;

namespace {

/// Printed when the program ends, after the benchmark library's table.
tf::bench::Figures g_figures;

using tf::bench::UiScene;

void BM_UiRaycast(benchmark::State& state) {
    UiScene s;
    EventSystem& es = event_system(*s.engine);
    size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(es.raycast(s.points[i++ % s.points.size()]));
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    const double per_call = spent.count() / static_cast<double>(state.iterations());
    g_figures.set("ui_raycast", per_call, "us", "<=", 2);
}

void BM_UiRoutedFrame(benchmark::State& state) {
    UiScene s;
    SyntheticInput& src = input(*s.engine).synthetic();
    size_t i = 0;
    bool down = false;
    for (auto _ : state) {
        if (!down) src.move_mouse(s.points[(i++ * 7) % s.points.size()]);
        if (down)
            src.mouse_button_up(0);
        else
            src.mouse_button_down(0);
        down = !down;
        s.engine->step(1.0 / 60);
    }
    if (state.iterations() >= 2 && s.clicks == 0) state.SkipWithError("no clicks were routed");
    state.SetItemsProcessed(state.iterations());
}

void BM_UiIdleFrame(benchmark::State& state) {
    UiScene s;
    input(*s.engine).synthetic().move_mouse(s.points[5]);
    for (auto _ : state)
        s.engine->step(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_UiRaycast)->Iterations(200000);
BENCHMARK(BM_UiRoutedFrame);
BENCHMARK(BM_UiIdleFrame);
