#pragma once
// Random: a seedable generator that gives the same sequence on every platform.
//
//   numbers     value() in 0..1 (both ends), range(float a, float b) (both ends),
//               range(int a, int b) (a included, b excluded), next_u32/next_u64 (raw bits)
//   shapes      inside_unit_circle, inside_unit_sphere, on_unit_sphere, rotation (uniform)
//   seeding     Random(seed), seed(seed); the same seed gives the same sequence
//   shared      global_random(): the running engine's instance (Engine::random(), seeded by the
//               app from --seed; tests seed it per case)
//
// The generator is xoshiro256** seeded through splitmix64; floats are built from the bits here
// (no std distributions, whose results differ between standard libraries), and the shapes use
// rejection sampling with only + * / and sqrt, which are exact in IEEE arithmetic.

#include <cstdint>

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace tf {

class Random {
public:
    /// The default seed is fixed, so an unseeded generator is still repeatable.
    explicit Random(std::uint64_t seed_value = 0x5EEDu);

    /// Restarts the sequence for this seed.
    void seed(std::uint64_t seed_value);

    std::uint64_t next_u64();
    std::uint32_t next_u32();

    /// Uniform in 0..1 with both ends possible (2^24 evenly spaced values from 0 to 1).
    float value();
    /// Uniform between a and b, both ends possible (a > b is allowed and gives b..a).
    float range(float a, float b);
    /// Uniform integer with a <= result < b; returns a when b <= a.
    int range(int a, int b);

    /// Uniform point in the disc of radius 1.
    Vector2 inside_unit_circle();
    /// Uniform point in the ball of radius 1.
    Vector3 inside_unit_sphere();
    /// Uniform direction (unit length).
    Vector3 on_unit_sphere();
    /// Uniformly distributed rotation.
    Quaternion rotation();

private:
    std::uint64_t s_[4];
};

/// The running engine's generator (single-threaded game use); while no engine runs, a spare one
/// with the default seed.
Random& global_random();
/// Internal: the engine names its own generator while it runs, nullptr as it goes.
void bind_global_random(Random* engine_random);

} // namespace tf
