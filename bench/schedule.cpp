// Delayed calls and coroutines.
//
//   BM_PendingDelayedCalls   a frame with 100 000 calls pending and 100 falling due
//   BM_CancelDelayedCalls    asking for and cancelling calls among 100 000 pending ones
//   BM_RoutineResume         10 000 routines each awaiting the next frame: ns and allocations
//                            per resume (operator new is counted in this file)
//   BM_RoutinePairsRatio     a coroutine phase of 4 000 parents each awaiting a running child,
//                            against one of 4 000 plain routines, phases interleaved; "ratio" =
//                            median pair phase / median plain phase
//   BM_RoutineChildChurn     4 000 parents each awaiting a one-frame child, again and again
//   bench: routine_pairs_ratio      aim <= 2
//   bench: coroutine_resume         ns per resume, aim <= 20
//   bench: allocations_per_resume   aim <= 0
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/backends.hpp"
#include "bench_report.hpp"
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
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete" // our operator new is malloc
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class Ticker : public tf::Component {
    TF_COMPONENT(Ticker, tf::Component)
public:
    void Tick() { ++ticks; }
    tf::Routine Loop() {
        for (;;)
            co_await tf::NextFrame{};
    }
    tf::Routine Parent() { co_await Loop(); }
    tf::Routine OneFrame() { co_await tf::NextFrame{}; }
    tf::Routine Churn() {
        for (;;)
            co_await OneFrame();
    }
    long long ticks = 0;
};

double g_pairs_ratio = -1;
double g_resume_ns = -1;
double g_allocs_per_resume = -1;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

// Cancelling among many pending calls: each cancel frees its call at once.
static void BM_CancelDelayedCalls(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    auto* t = tf::GameObject::create("t").add_component<Ticker>();
    auto* u = tf::GameObject::create("u").add_component<Ticker>();
    for (int i = 0; i < 100000; ++i)
        t->invoke("Tick", 1000.0f + static_cast<float>(i));
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            u->invoke("Tick", 500.0f + static_cast<float>(i));
        u->cancel_invoke("Tick");
    }
    if (engine.invoker().pending() != 100000) state.SkipWithError("cancelled calls were kept");
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CancelDelayedCalls)->Unit(benchmark::kMicrosecond);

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
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        time.begin_frame(1.0f / 60);
        engine.routines().run(time);
        resumes += n;
    }
    const auto t1 = std::chrono::steady_clock::now();
    g_allocs_per_resume = static_cast<double>(g_allocations.load() - before) / static_cast<double>(resumes);
    g_resume_ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(resumes);
    state.counters["allocs_per_resume"] = g_allocs_per_resume;
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Two schedulers side by side, one phase of each per iteration, so that the machine's noise falls
// on both alike.
static void BM_RoutinePairsRatio(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    auto* t = tf::GameObject::create("t").add_component<Ticker>();
    const int n = 4000;
    tf::TimeState time;
    time.begin_frame(1.0f / 60);
    tf::RoutineScheduler pairs, plain;
    for (int i = 0; i < n; ++i) {
        pairs.start(t, t->Parent(), "", time);
        plain.start(t, t->Loop(), "", time);
    }
    if (pairs.count() != 2u * n) state.SkipWithError("children did not start");
    std::vector<double> pair_ns, plain_ns;
    for (auto _ : state) {
        time.begin_frame(1.0f / 60);
        const auto t0 = std::chrono::steady_clock::now();
        pairs.run(time);
        const auto t1 = std::chrono::steady_clock::now();
        plain.run(time);
        const auto t2 = std::chrono::steady_clock::now();
        pair_ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        plain_ns.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    g_pairs_ratio = median(pair_ns) / median(plain_ns);
    state.counters["ratio"] = g_pairs_ratio;
    state.counters["pairs_us"] = median(pair_ns) / 1000;
    state.counters["plain_us"] = median(plain_ns) / 1000;
}
BENCHMARK(BM_RoutinePairsRatio)->Unit(benchmark::kMicrosecond);

// Parents whose child ends every other frame: the end wakes the parent, which starts a new child.
static void BM_RoutineChildChurn(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    auto* t = tf::GameObject::create("t").add_component<Ticker>();
    tf::TimeState time;
    time.begin_frame(1.0f / 60);
    for (int i = 0; i < 4000; ++i)
        engine.routines().start(t, t->Churn(), "", time);
    for (auto _ : state) {
        time.begin_frame(1.0f / 60);
        engine.routines().run(time);
    }
    state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_RoutineChildChurn)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tf::bench::report("routine_pairs_ratio", g_pairs_ratio, "ratio", "<=", 2);
    tf::bench::report("coroutine_resume", g_resume_ns, "ns", "<=", 20);
    tf::bench::report("allocations_per_resume", g_allocs_per_resume, "count", "<=", 0);
    return 0;
}
