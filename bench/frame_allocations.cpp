// Heap allocations per steady frame, counted by replacing the global operator new / delete.
//   BM_MenuFrame       the real game, headless, resting at the menu (after the start-up scenes and
//                      their transitions have settled)
//   BM_UiPointerFrame  200 UI elements (10 panels of 19 buttons) with the mouse moving every frame,
//                      crossing buttons, so hover enter / exit events are routed
// Only allocations made on the thread that steps the engine count (the save writer, the logger
// and the benchmark library allocate on their own time). Each prints its figure beside its aim.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/backends.hpp"
#include "app/game_app.hpp"
#include "bench_report.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "ui_scene.hpp"

// ---- counting allocator -------------------------------------------------------------------------

// The replacements pair malloc with free themselves.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

/// Printed when the program ends, after the benchmark library's table.
tf::bench::Figures g_figures;
thread_local bool t_counting = false;
thread_local long long t_allocations = 0;

void* counted_alloc(std::size_t size, std::size_t align = 0) {
    if (t_counting) ++t_allocations;
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t)
                  ? std::aligned_alloc(align, (size + align - 1) / align * align)
                  : std::malloc(size);
    return p;
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = counted_alloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted_alloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = counted_alloc(size, static_cast<std::size_t>(align))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = counted_alloc(size, static_cast<std::size_t>(align))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted_alloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted_alloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace tf;

namespace {

/// Counts the allocations of the enclosed frame on this thread.
struct CountScope {
    CountScope() {
        t_allocations = 0;
        t_counting = true;
    }
    ~CountScope() { t_counting = false; }
    long long count() const { return t_allocations; }
};

void report(benchmark::State& state, const char* name, long long allocations) {
    const double per_frame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = per_frame;
    g_figures.set(name, per_frame, "allocs", "<=", 0);
}

constexpr int kFrames = 600;
constexpr double kDt = 1.0 / 60;

// ---- the menu -----------------------------------------------------------------------------------

void BM_MenuFrame(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tf_bench_alloc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        app::AppOptions options;
        options.headless = true;
        options.offline = true;
        options.seed = 1;
        options.data_dir = dir.string();
        options.log_level = "off";
        app::GameApp game(options);
        Engine& engine = game.engine();
        for (int i = 0; i < 60 * 30 && engine.scenes().active_scene().name() != "Menu"; ++i)
            game.frame();
        if (engine.scenes().active_scene().name() != "Menu") {
            state.SkipWithError("the game did not reach the menu");
            return;
        }
        for (int i = 0; i < 60 * 5; ++i) // let the menu's entrance settle
            game.frame();
        long long allocations = 0;
        for (auto _ : state) {
            CountScope count;
            game.frame();
            allocations += count.count();
        }
        report(state, "allocs_per_frame_menu", allocations);
    }
    std::filesystem::remove_all(dir);
}

// ---- a UI-heavy fixture -------------------------------------------------------------------------

void BM_UiPointerFrame(benchmark::State& state) {
    bench::UiScene scene;
    Engine& engine = *scene.engine;
    const std::vector<Vector2>& points = scene.points;
    SyntheticInput& src = input(engine).synthetic();
    // Every position once before counting, so the pointer bookkeeping has reached its size.
    for (size_t i = 0; i < points.size(); ++i) {
        src.move_mouse(points[(i * 7) % points.size()]);
        engine.step(kDt);
    }
    size_t i = 0;
    long long allocations = 0;
    for (auto _ : state) {
        // Alternately onto a button and onto the gap beside it: enter and exit every frame.
        Vector2 at = points[(i / 2 * 7) % points.size()];
        if (i % 2) at.x += 66;
        ++i;
        src.move_mouse(at);
        CountScope count;
        engine.step(kDt);
        allocations += count.count();
    }
    report(state, "allocs_per_frame_ui", allocations);
}

} // namespace

BENCHMARK(BM_MenuFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPointerFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
