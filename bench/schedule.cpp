// Delayed calls and coroutines: 100 000 pending calls, resume cost and allocations per resume.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/backends.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/schedule/invoker.hpp"
#include "engine/schedule/routine_scheduler.hpp"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Ticker : public tf::Component {
    TF_COMPONENT(Ticker, tf::Component)
public:
    void Tick() { ++ticks; }
    tf::Routine Loop() {
        for (;;)
            co_await tf::NextFrame{};
    }
    long long ticks = 0;
};

} // namespace

TF_REGISTER(Ticker) {
    r.op("Tick", &Ticker::Tick);
}

// A frame with 100 000 calls pending far in the future and 100 falling due each frame.
static void BM_PendingDelayedCalls(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    auto* t = tf::GameObject::create("t").add_component<Ticker>();
    for (int i = 0; i < 100000; ++i)
        t->invoke("Tick", 1000.0f + static_cast<float>(i));
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            t->invoke("Tick", 0);
        engine.step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PendingDelayedCalls)->Unit(benchmark::kMicrosecond);

// Resuming 10 000 routines that each wait a frame: cost and heap allocations per resume.
static void BM_RoutineResume(benchmark::State& state) {
    tf::Engine engine(tf::app::headless_backends(true));
    auto* t = tf::GameObject::create("t").add_component<Ticker>();
    const int n = 10000;
    for (int i = 0; i < n; ++i)
        t->start_coroutine(t->Loop());
    tf::TimeState time;
    time.begin_frame(1.0f / 60);
    long long before = g_allocations.load();
    long long resumes = 0;
    for (auto _ : state) {
        time.begin_frame(1.0f / 60);
        engine.routines().run(time);
        resumes += n;
    }
    state.counters["allocs_per_resume"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(resumes);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);
