#pragma once
// mathf: scalar helpers for gameplay code. Angles are in degrees unless a name says radians.
//
//   constants   pi, deg2rad, rad2deg, epsilon, infinity, negative_infinity
//   basics      abs, min, max, sign (1 for 0), sqrt, pow, exp, log, floor, ceil, sin/cos/tan/asin/
//               acos/atan/atan2 (radians, as std)
//   rounding    round (halves to even), round_to_int, floor_to_int, ceil_to_int
//   ranges      clamp (float, int), clamp01, repeat, ping_pong, approximately
//   blending    lerp (t clamped), lerp_unclamped, inverse_lerp, smooth_step, move_towards
//   angles      delta_angle (-180..180), lerp_angle, move_towards_angle, smooth_damp_angle
//   springs     smooth_damp (critically damped, no overshoot)
//   noise       perlin_noise (2D, roughly 0..1)

#include <cmath>
#include <limits>

namespace tf::mathf {

inline constexpr float pi = 3.14159265358979f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;
/// The smallest positive normal float (1.17549435e-38). A subnormal would vanish on hardware that
/// flushes denormals to zero, so the normal minimum is the portable choice.
inline constexpr float epsilon = std::numeric_limits<float>::min();
inline constexpr float infinity = std::numeric_limits<float>::infinity();
inline constexpr float negative_infinity = -std::numeric_limits<float>::infinity();

inline float abs(float v) {
    return std::fabs(v);
}
inline int abs(int v) {
    return v < 0 ? -v : v;
}
constexpr float min(float a, float b) {
    return a < b ? a : b;
}
constexpr float max(float a, float b) {
    return a > b ? a : b;
}
constexpr int min(int a, int b) {
    return a < b ? a : b;
}
constexpr int max(int a, int b) {
    return a > b ? a : b;
}
/// 1 for values >= 0 (zero included), -1 otherwise.
constexpr float sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}
inline float sqrt(float v) {
    return std::sqrt(v);
}
inline float pow(float v, float p) {
    return std::pow(v, p);
}
inline float exp(float v) {
    return std::exp(v);
}
inline float log(float v) {
    return std::log(v);
}
inline float floor(float v) {
    return std::floor(v);
}
inline float ceil(float v) {
    return std::ceil(v);
}
inline float sin(float radians) {
    return std::sin(radians);
}
inline float cos(float radians) {
    return std::cos(radians);
}
inline float tan(float radians) {
    return std::tan(radians);
}
inline float asin(float v) {
    return std::asin(v);
}
inline float acos(float v) {
    return std::acos(v);
}
inline float atan(float v) {
    return std::atan(v);
}
inline float atan2(float y, float x) {
    return std::atan2(y, x);
}

/// Nearest integer value; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
float round(float v);
/// round() as an int (saturating at the int range; NaN gives 0).
int round_to_int(float v);
int floor_to_int(float v);
int ceil_to_int(float v);

constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
/// v wrapped into 0..length (like a modulo that stays positive).
float repeat(float v, float length);
/// v bouncing back and forth between 0 and length.
float ping_pong(float v, float length);
/// Equal within float precision: |b - a| < max(1e-6 * max(|a|, |b|), epsilon * 8).
bool approximately(float a, float b);

/// a + (b - a) * t with t clamped to 0..1.
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
constexpr float lerp_unclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// The t (clamped to 0..1) at which lerp(a, b, t) gives v; 0 when a == b.
float inverse_lerp(float a, float b, float v);
/// Hermite ease from `from` to `to`, t clamped to 0..1 (zero slope at both ends).
float smooth_step(float from, float to, float t);
/// Moves current towards target by at most max_delta, never past it.
float move_towards(float current, float target, float max_delta);

/// Shortest signed difference target - current in degrees, in -180..180.
float delta_angle(float current, float target);
/// Interpolates between angles the short way round, t clamped to 0..1.
float lerp_angle(float a, float b, float t);
/// move_towards for angles: goes the short way round and lands exactly on target.
float move_towards_angle(float current, float target, float max_delta);

/// Critically damped spring from current to target taking about smooth_time to arrive; velocity is
/// kept by the caller between calls. The step uses omega = 2 / smooth_time and the exponential
/// approximation 1 / (1 + x + 0.48x^2 + 0.235x^3) with x = omega * dt; the change is limited to
/// max_speed * smooth_time and the result never passes the target. smooth_time is floored at 1e-4.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed, float dt);
/// smooth_damp towards the nearest equivalent of target (angles in degrees).
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float max_speed,
                        float dt);

/// Smooth 2D gradient noise, roughly 0..1, the same for the same inputs on every platform.
float perlin_noise(float x, float y);

} // namespace tf::mathf
