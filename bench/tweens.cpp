// One tween step over 10 000 running tweens, each on its own object (target: at most 20 ns per
// tween), for a plain linear move, the default ease, and a mix of kinds; plus the cost of a frame
// in which 100 objects ask again for the swing they already run (the duplicate rule).
//
//   bench: tween_step_linear_move / tween_step_default_ease / tween_step_mixed   ns per tween, aim <= 20
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_system.hpp"

namespace {

constexpr float frame = 1.0f / 60.0f;

// Long ping-pong tweens, so that none ends while the benchmark runs.
tf::TweenArgs endless(tf::EaseType ease) {
    tf::TweenArgs a;
    a.time = 3.0f;
    a.ease = ease;
    a.loop = tf::LoopType::PingPong;
    return a;
}

enum class Mix { LinearMove, DefaultEaseMove, Mixed };
double g_ns_per_tween[3] = {-1, -1, -1}; // by Mix

void run(benchmark::State& state, Mix mix) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    const int n = static_cast<int>(state.range(0));
    float sink = 0;
    for (int i = 0; i < n; ++i) {
        tf::GameObject& go = tf::GameObject::create("t");
        const float f = static_cast<float>(i);
        switch (mix) {
        case Mix::LinearMove:
            tf::tween::move_to(go, {f, 1, 2}, endless(tf::EaseType::Linear));
            break;
        case Mix::DefaultEaseMove:
            tf::tween::move_to(go, {f, 1, 2}, endless(tf::EaseType::OutExpo));
            break;
        case Mix::Mixed:
            switch (i % 4) {
            case 0:
                tf::tween::move_to(go, {f, 1, 2}, endless(tf::EaseType::InOutSine));
                break;
            case 1:
                tf::tween::rotate_to(go, {0, 60, 0}, endless(tf::EaseType::Linear));
                break;
            case 2:
                tf::tween::scale_to(go, {2, 2, 2}, endless(tf::EaseType::OutQuad));
                break;
            default:
                tf::tween::value_to(
                    go, 0.0f, 1.0f, [&sink](float v) { sink += v; }, endless(tf::EaseType::Linear));
            }
        }
    }
    tf::TweenSystem& tweens = tf::tween_system(engine);
    tweens.advance(frame, frame, engine.random()); // starts
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        tweens.advance(frame, frame, engine.random());
    const auto t1 = std::chrono::steady_clock::now();
    g_ns_per_tween[static_cast<int>(mix)] = std::chrono::duration<double, std::nano>(t1 - t0).count() /
                                            static_cast<double>(state.iterations() * n);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStepLinearMove(benchmark::State& state) {
    run(state, Mix::LinearMove);
}
void BM_TweenStepDefaultEase(benchmark::State& state) {
    run(state, Mix::DefaultEaseMove);
}
void BM_TweenStepMixedKinds(benchmark::State& state) {
    run(state, Mix::Mixed);
}

// BM_TweenStepLinearMove plus 100 objects repeating their request every frame (each new request is
// dropped when it starts): the difference is the cost of the duplicate rule.
void BM_TweenStepWithRepeatedRequests(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    tf::Engine engine(tf::app::headless_backends(true));
    std::vector<std::pair<tf::GameObject*, float>> swings;
    for (int i = 0; i < 10000; ++i) {
        tf::GameObject& go = tf::GameObject::create("t");
        tf::tween::move_to(go, {static_cast<float>(i), 1, 2}, endless(tf::EaseType::Linear));
        if (i % 100 == 0) swings.emplace_back(&go, static_cast<float>(i));
    }
    tf::TweenSystem& tweens = tf::tween_system(engine);
    tweens.advance(frame, frame, engine.random());
    for (auto _ : state) {
        for (auto& [go, x] : swings)
            tf::tween::move_to(*go, {x, 1, 2}, endless(tf::EaseType::Linear));
        tweens.advance(frame, frame, engine.random());
    }
    if (tweens.size() != 10000) state.SkipWithError("repeated requests were not dropped");
}

} // namespace

BENCHMARK(BM_TweenStepLinearMove)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenStepDefaultEase)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenStepMixedKinds)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenStepWithRepeatedRequests)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* names[] = {"tween_step_linear_move", "tween_step_default_ease", "tween_step_mixed"};
    for (int i = 0; i < 3; ++i) {
        tf::bench::report(names[i], g_ns_per_tween[i], "ns", "<=", 20);
    }
    return 0;
}
