// Cost of the math that runs per object per frame: transforms, rotations, random draws.

#include <benchmark/benchmark.h>

#include "engine/core/matrix4x4.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/random.hpp"

namespace {

void BM_QuaternionRotateVector(benchmark::State& state) {
    tf::Quaternion q = tf::Quaternion::euler(10, 20, 30);
    tf::Vector3 v{1, 2, 3};
    for (auto _ : state) {
        // The result feeds the next iteration, so each rotation waits for the one before it. A
        // unit quaternion preserves length, which keeps v bounded apart from rounding.
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QuaternionRotateVector);

void BM_QuaternionEuler(benchmark::State& state) {
    float a = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tf::Quaternion::euler(a, a * 2, a * 3));
        // Changing the angles each time keeps the call from being folded into a constant.
        a += 0.1f;
    }
}
BENCHMARK(BM_QuaternionEuler);

void BM_QuaternionSlerp(benchmark::State& state) {
    tf::Quaternion a = tf::Quaternion::euler(10, 20, 30), b = tf::Quaternion::euler(-40, 100, 5);
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tf::Quaternion::slerp(a, b, t));
        // The test comes before the step, so one value just above 1 also reaches slerp in each
        // sweep before t returns to 0.
        t = t > 1 ? 0 : t + 0.01f;
    }
}
BENCHMARK(BM_QuaternionSlerp);

void BM_MatrixTrsTimesParent(benchmark::State& state) {
    tf::Matrix4x4 parent = tf::Matrix4x4::trs({1, 2, 3}, tf::Quaternion::euler(0, 45, 0), {1, 1, 1});
    tf::Quaternion r = tf::Quaternion::euler(10, 20, 30);
    for (auto _ : state) {
        // Times both building the local matrix and the multiplication; the parent matrix is built
        // once, outside the loop.
        tf::Matrix4x4 world = parent * tf::Matrix4x4::trs({4, 5, 6}, r, {2, 2, 2});
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_MatrixTrsTimesParent);

void BM_MatrixInverse(benchmark::State& state) {
    // The scale must stay non-zero on every axis, or the matrix would have no inverse.
    tf::Matrix4x4 m = tf::Matrix4x4::trs({1, 2, 3}, tf::Quaternion::euler(10, 20, 30), {2, 2, 2});
    for (auto _ : state)
        benchmark::DoNotOptimize(m.inverse());
}
BENCHMARK(BM_MatrixInverse);

void BM_RandomRangeFloat(benchmark::State& state) {
    // Constructed outside the loop, so only the draws are timed, all from one advancing generator.
    tf::Random r(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.range(-1.0f, 1.0f));
}
BENCHMARK(BM_RandomRangeFloat);

void BM_RandomOnUnitSphere(benchmark::State& state) {
    tf::Random r(1);
    // One iteration yields a whole point, so its time is not that of a single draw.
    for (auto _ : state)
        benchmark::DoNotOptimize(r.on_unit_sphere());
}
BENCHMARK(BM_RandomOnUnitSphere);

} // namespace
