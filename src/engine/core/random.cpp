#include "engine/core/random.hpp"

#include <cmath>

namespace tf {

namespace {
std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

Random::Random(std::uint64_t seed_value) {
    seed(seed_value);
}

void Random::seed(std::uint64_t seed_value) {
    // splitmix64 spreads any seed (0 included) into a state that is never all zero.
    std::uint64_t sm = seed_value;
    for (auto& word : s_)
        word = splitmix64(sm);
}

std::uint64_t Random::next_u64() {
    // xoshiro256**
    std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint32_t Random::next_u32() {
    return static_cast<std::uint32_t>(next_u64() >> 32);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly; every k / (2^24 - 1) is the
    // correctly rounded float, so the result is the same everywhere.
    auto k = static_cast<std::uint32_t>(next_u64() >> 40);
    return static_cast<float>(static_cast<double>(k) / 16777215.0);
}

float Random::range(float a, float b) {
    float t = value();
    // a * (1 - t) + b * t hits a at t = 0 and b at t = 1 exactly; clamp against rounding in between.
    float v = a * (1.0f - t) + b * t;
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely: drop draws from the incomplete last block.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do
        r = next_u64();
    while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

Vector2 Random::inside_unit_circle() {
    while (true) {
        Vector2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqr_magnitude() <= 1.0f) return p;
    }
}

Vector3 Random::inside_unit_sphere() {
    while (true) {
        Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqr_magnitude() <= 1.0f) return p;
    }
}

Vector3 Random::on_unit_sphere() {
    while (true) {
        Vector3 p = inside_unit_sphere();
        float sqr = p.sqr_magnitude();
        // Points very near the centre have an unreliable direction after rounding.
        if (sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Quaternion Random::rotation() {
    // A uniform direction in 4D is a uniform rotation.
    while (true) {
        float x = range(-1.0f, 1.0f), y = range(-1.0f, 1.0f), z = range(-1.0f, 1.0f), w = range(-1.0f, 1.0f);
        float sqr = x * x + y * y + z * z + w * w;
        if (sqr <= 1.0f && sqr > 1e-4f) {
            float l = std::sqrt(sqr);
            return {x / l, y / l, z / l, w / l};
        }
    }
}

namespace {
Random* g_engine_random = nullptr;
}

Random& global_random() {
    if (g_engine_random) return *g_engine_random;
    static Random spare;
    return spare;
}

void bind_global_random(Random* engine_random) {
    g_engine_random = engine_random;
}

} // namespace tf
