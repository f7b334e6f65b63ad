/*
 * Implements the vector operations that need square roots, arc cosines, index assertions or text
 * output, repeating the same formulas for two, three and four components. Lengths come from
 * sqr_magnitude, and normalized turns very short vectors into zero, a result clamp_magnitude
 * passes on. Both angle functions sum in double and finish in angle_between; both smooth_damp
 * functions take their spring coefficients from one helper. Nothing is remembered between calls:
 * the spring's velocity lives with the caller.
 */
#include "engine/core/vector.hpp"

#include <cmath>
#include <ostream>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"

namespace tf {

namespace {
// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;
// Product of squared lengths below which angle() treats a vector as zero.
constexpr double kAngleEpsilon = 1e-15;

// Takes the arc cosine of dot / (|a| |b|). For (1, 0) and (1, 1) that is 1 / sqrt(1 * 2) = 0.7071,
// so 45 degrees. The threshold is compared with the product of the two lengths, after the root.
double angle_between(double dot, double sqr_a, double sqr_b) {
    double denominator = std::sqrt(sqr_a * sqr_b);
    if (denominator < kAngleEpsilon) return 0.0;
    double c = dot / denominator;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    return std::acos(c) * (180.0 / 3.14159265358979323846);
}

// Raises smooth_time in place, because the caller also multiplies it by max_speed. decay is a
// rational approximation of exp(-omega * dt): smooth_time 0.5 and dt 0.25 give omega 4, x = 1 and
// decay 1 / 2.715 = 0.3683, against 0.3679 exactly.
void smooth_damp_coefficients(float& smooth_time, float dt, float& omega, float& decay) {
    smooth_time = mathf::max(0.0001f, smooth_time);
    omega = 2.0f / smooth_time;
    float x = omega * dt;
    decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
} // namespace

// --- Vector2 ------------------------------------------------------------------------------------

float& Vector2::operator[](std::size_t i) {
    TF_ASSERT(i < 2, "Vector2 index out of range");
    return i == 0 ? x : y;
}
float Vector2::operator[](std::size_t i) const {
    TF_ASSERT(i < 2, "Vector2 index out of range");
    return i == 0 ? x : y;
}

float Vector2::magnitude() const {
    return std::sqrt(sqr_magnitude());
}

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : zero();
}

float Vector2::distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
    return lerp_unclamped(a, b, mathf::clamp01(t));
}
Vector2 Vector2::lerp_unclamped(Vector2 a, Vector2 b, float t) {
    // t outside 0..1 extrapolates: from 2 to 6 at t = 1.5 gives 8.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::move_towards(Vector2 current, Vector2 target, float max_delta) {
    Vector2 to = target - current;
    float sqr = to.sqr_magnitude();
    // The exact zero test prevents 0 / 0 below. Squaring loses the sign of max_delta, hence the
    // separate check: a negative value must fall through and move away. From (0, 0) to (3, 4), 2
    // gives (1.2, 1.6) and -2 gives (-1.2, -1.6).
    if (sqr == 0.0f || (max_delta >= 0.0f && sqr <= max_delta * max_delta)) return target;
    return current + to / std::sqrt(sqr) * max_delta;
}

float Vector2::angle(Vector2 from, Vector2 to) {
    // Widening before multiplying keeps the squares of very large or very small floats from
    // overflowing or vanishing.
    double dot = double(from.x) * to.x + double(from.y) * to.y;
    double sa = double(from.x) * from.x + double(from.y) * from.y;
    double sb = double(to.x) * to.x + double(to.y) * to.y;
    return static_cast<float>(angle_between(dot, sa, sb));
}

float Vector2::signed_angle(Vector2 from, Vector2 to) {
    // Positive when `to` lies counter-clockwise of `from`: (1, 0) to (0, 1) gives 1, hence +90.
    float cross = from.x * to.y - from.y * to.x;
    return angle(from, to) * mathf::sign(cross);
}

Vector2 Vector2::clamp_magnitude(Vector2 v, float max_length) {
    if (v.sqr_magnitude() > max_length * max_length) return v.normalized() * max_length;
    return v;
}

Vector2 Vector2::smooth_damp(Vector2 current, Vector2 target, Vector2& velocity, float smooth_time,
                             float max_speed, float dt) {
    float omega, decay;
    smooth_damp_coefficients(smooth_time, dt, omega, decay);
    Vector2 original_target = target;
    // Limits speed by shortening the distance the spring sees. From 10 towards 0 with max_speed 4
    // and smooth_time 0.5, change is 2 and the working target becomes 8. An infinite max_speed
    // leaves change whole.
    Vector2 change = clamp_magnitude(current - target, max_speed * smooth_time);
    target = current - change;
    Vector2 temp = (velocity + change * omega) * dt;
    // temp must be computed from the old velocity, since both this line and the output below
    // depend on it.
    velocity = (velocity - temp * omega) * decay;
    Vector2 output = target + (change + temp) * decay;
    // Positive when output lies beyond the target as seen from current. It needs the original
    // target, as the working one may have been pulled closer.
    if (dot(original_target - current, output - original_target) > 0.0f) {
        output = original_target;
        velocity = zero();
    }
    return output;
}

// --- Vector3 ------------------------------------------------------------------------------------

float& Vector3::operator[](std::size_t i) {
    TF_ASSERT(i < 3, "Vector3 index out of range");
    return i == 0 ? x : (i == 1 ? y : z);
}
float Vector3::operator[](std::size_t i) const {
    TF_ASSERT(i < 3, "Vector3 index out of range");
    return i == 0 ? x : (i == 1 ? y : z);
}

float Vector3::magnitude() const {
    return std::sqrt(sqr_magnitude());
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : zero();
}

float Vector3::distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
    return lerp_unclamped(a, b, mathf::clamp01(t));
}
Vector3 Vector3::lerp_unclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::move_towards(Vector3 current, Vector3 target, float max_delta) {
    Vector3 to = target - current;
    float sqr = to.sqr_magnitude();
    if (sqr == 0.0f || (max_delta >= 0.0f && sqr <= max_delta * max_delta)) return target;
    return current + to / std::sqrt(sqr) * max_delta;
}

float Vector3::angle(Vector3 from, Vector3 to) {
    double dot = double(from.x) * to.x + double(from.y) * to.y + double(from.z) * to.z;
    double sa = double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z;
    double sb = double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z;
    return static_cast<float>(angle_between(dot, sa, sb));
}

float Vector3::signed_angle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the sign of the dot product matters, so axis need not be unit length. Forward to right
    // about up gives +90, matching the rotation direction of Quaternion.
    return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}

Vector3 Vector3::project(Vector3 v, Vector3 on_normal) {
    float sqr = dot(on_normal, on_normal);
    if (sqr < mathf::epsilon) return zero();
    // Dividing by the squared length lets on_normal have any usable length: (3, 4, 0) onto (2, 0,
    // 0) is 6 / 4 * 2 = 3 along x.
    return on_normal * (dot(v, on_normal) / sqr);
}

Vector3 Vector3::project_on_plane(Vector3 v, Vector3 plane_normal) {
    // A near-zero plane_normal projects to zero, so v comes back unchanged.
    return v - project(v, plane_normal);
}

Vector3 Vector3::reflect(Vector3 direction, Vector3 normal) {
    // (1, -1, 0) against normal (0, 1, 0) gives (1, 1, 0). A normal of length 2 would subtract
    // four times too much.
    return direction - normal * (2.0f * dot(normal, direction));
}

Vector3 Vector3::clamp_magnitude(Vector3 v, float max_length) {
    if (v.sqr_magnitude() > max_length * max_length) return v.normalized() * max_length;
    return v;
}

Vector3 Vector3::smooth_damp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time,
                             float max_speed, float dt) {
    float omega, decay;
    smooth_damp_coefficients(smooth_time, dt, omega, decay);
    Vector3 original_target = target;
    Vector3 change = clamp_magnitude(current - target, max_speed * smooth_time);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    // Starting at rest 10 from the target, with omega 4 and dt 0.25, change and temp are both 10,
    // so output is 20 * 0.3683 = 7.37 from it.
    Vector3 output = target + (change + temp) * decay;
    // Never overshoot: arriving past the target lands on it and stops.
    if (dot(original_target - current, output - original_target) > 0.0f) {
        output = original_target;
        velocity = zero();
    }
    return output;
}

// --- Vector4 ------------------------------------------------------------------------------------

float& Vector4::operator[](std::size_t i) {
    TF_ASSERT(i < 4, "Vector4 index out of range");
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}
float Vector4::operator[](std::size_t i) const {
    TF_ASSERT(i < 4, "Vector4 index out of range");
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

float Vector4::magnitude() const {
    return std::sqrt(sqr_magnitude());
}

Vector4 Vector4::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : zero();
}

float Vector4::distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

Vector4 Vector4::lerp(Vector4 a, Vector4 b, float t) {
    return lerp_unclamped(a, b, mathf::clamp01(t));
}
Vector4 Vector4::lerp_unclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector4 Vector4::move_towards(Vector4 current, Vector4 target, float max_delta) {
    Vector4 to = target - current;
    float sqr = to.sqr_magnitude();
    // Compares squares so that the root is taken only when a partial move is needed.
    if (sqr == 0.0f || (max_delta >= 0.0f && sqr <= max_delta * max_delta)) return target;
    return current + to / std::sqrt(sqr) * max_delta;
}

// --- printing -----------------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& os, Vector2 v) {
    // The numbers reach the stream already formatted, so its precision setting does not affect
    // them.
    return os << '(' << format_number(v.x) << ", " << format_number(v.y) << ')';
}
std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << format_number(v.x) << ", " << format_number(v.y) << ", " << format_number(v.z) << ')';
}
std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << '(' << format_number(v.x) << ", " << format_number(v.y) << ", " << format_number(v.z) << ", "
              << format_number(v.w) << ')';
}

} // namespace tf
