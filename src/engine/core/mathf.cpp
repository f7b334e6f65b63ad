/*
 * Scalar float maths: rounding, wrapping, interpolation, damping and gradient noise. The angle
 * functions work in degrees and build on delta_angle, which in turn wraps with repeat, so a change
 * to repeat reaches all of them. Functions hold no state of their own; smooth_damp keeps its
 * velocity in a variable the caller must pass back on each step. The noise is a pure function of
 * its coordinates, driven by a constant table.
 */
#include "engine/core/mathf.hpp"

#include <climits>

namespace tf::mathf {

// Rounds halves to the even neighbour, unlike std::round: 2.5 gives 2, 3.5 gives 4. For -2.5 the
// floor is -3, which is odd, so the result is -2.
float round(float v) {
    if (!std::isfinite(v)) return v;
    float lower = std::floor(v);
    float frac = v - lower; // exact for floats: both share the exponent range of v
    if (frac > 0.5f) return lower + 1.0f;
    if (frac < 0.5f) return lower;
    // An exact half: pick the even neighbour.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

namespace {
// Casting an out-of-range float to int is undefined, so the limits are tested first. They are
// written as 2^31 because INT_MAX itself has no exact float form. NaN becomes 0.
int saturate_to_int(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

int round_to_int(float v) {
    return saturate_to_int(round(v));
}
int floor_to_int(float v) {
    return saturate_to_int(std::floor(v));
}
int ceil_to_int(float v) {
    return saturate_to_int(std::ceil(v));
}

float repeat(float v, float length) {
    if (length == 0.0f) return 0.0f;
    // floor, unlike fmod, keeps negative input in range: -1 with length 3 gives -1 + 3 = 2. The
    // clamp catches rounding error that would step just outside 0..length.
    return clamp(v - std::floor(v / length) * length, 0.0f, length);
}

float ping_pong(float v, float length) {
    // One full cycle is there and back, twice the length. For v = 5 and length 3, repeat leaves 5
    // and the result is 3 - |5 - 3| = 1.
    v = repeat(v, length * 2.0f);
    return length - std::fabs(v - length);
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, and the epsilon term gives it a floor so that
    // values near zero can still match.
    return std::fabs(b - a) < max(1e-6f * max(std::fabs(a), std::fabs(b)), epsilon * 8.0f);
}

float inverse_lerp(float a, float b, float v) {
    // Avoids dividing by zero. A reversed range works: from 10 to 0, the value 2.5 gives -7.5 /
    // -10 = 0.75.
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float smooth_step(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float move_towards(float current, float target, float max_delta) {
    // Landing exactly on target stops the value from stepping back and forth around it. A negative
    // max_delta fails this test and moves away from target.
    if (std::fabs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // Takes the shorter way round, leaving a result above -180 and up to 180: from 10 to 350,
    // repeat gives 340 and this makes it -20. An exact half turn stays +180.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    // Within reach the target is returned as given, so the result may differ from current by whole
    // turns: 350 towards 10 with a step of 30 gives 10. Otherwise the result is not wrapped and
    // may pass 360.
    if (-max_delta < d && d < max_delta) return target;
    return move_towards(current, current + d, max_delta);
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float dt) {
    // The lower bound keeps the division for omega finite when smooth_time is zero or negative.
    smooth_time = max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original_target = target;
    float max_change = max_speed * smooth_time;
    // Limiting the distance limits the speed. target is then moved to match the limited distance,
    // so the overshoot test needs the saved original_target.
    change = clamp(change, -max_change, max_change);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot: arriving past the target lands on it and stops.
    if ((original_target - current > 0.0f) == (output > original_target)) {
        output = original_target;
        velocity = 0.0f;
    }
    return output;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float max_speed,
                        float dt) {
    // Moves target to the turn nearest current, so going from 350 to 10 aims at 370 and the result
    // may exceed 360.
    target = current + delta_angle(current, target);
    return smooth_damp(current, target, velocity, smooth_time, max_speed, dt);
}

namespace {
// The reference permutation of improved gradient noise, repeated to avoid index wrapping.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask makes the table periodic, so nested sums such as 255 + 255 + 1 = 511 need no check by
// the caller.
int perm(int i) {
    return kPermutation[i & 255];
}

// Its slope is zero at 0 and 1, so neighbouring noise cells meet without a visible crease.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float grad(int hash, float x, float y) {
    // Eight directions: the four axes and the four diagonals.
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}
} // namespace

float perlin_noise(float x, float y) {
    // Infinity or NaN would make the int casts below undefined; the middle of the output range is
    // returned instead.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    // Wrap the lattice coordinate in floating point first so huge inputs do not overflow an int.
    int xi = static_cast<int>(fx - std::floor(fx / 256.0f) * 256.0f) & 255;
    // Flooring also wraps negative cells: -1 becomes -1 + 256 = 255.
    int yi = static_cast<int>(fy - std::floor(fy / 256.0f) * 256.0f) & 255;
    float dx = x - fx, dy = y - fy;
    float u = fade(dx), v = fade(dy);
    // Hashes of the four cell corners: the first letter is the x side, the second the y side, with
    // b one step further.
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    float x1 = lerp_unclamped(grad(aa, dx, dy), grad(ba, dx - 1, dy), u);
    float x2 = lerp_unclamped(grad(ab, dx, dy - 1), grad(bb, dx - 1, dy - 1), u);
    float n = lerp_unclamped(x1, x2, v); // within about -1..1
    return clamp01(0.5f + 0.5f * n);
}

} // namespace tf::mathf
