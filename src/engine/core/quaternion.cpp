#include "engine/core/quaternion.hpp"

#include <cmath>
#include <ostream>

#include "engine/core/format.hpp"
#include "engine/core/mathf.hpp"

namespace tf {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

struct DQuat {
    double x, y, z, w;
};

DQuat to_double(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion to_float(const DQuat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}
double length(const DQuat& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// Unit quaternion of q, or identity when q has (almost) no length.
DQuat unit(const DQuat& q) {
    double l = length(q);
    if (l < 1e-5) return {0, 0, 0, 1};
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

double wrap_degrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    return r;
}

// Converts to float and keeps the result inside 0..360 (359.9999999 may round up to 360).
float wrap_to_float(double deg) {
    float f = static_cast<float>(wrap_degrees(deg));
    return f >= 360.0f ? 0.0f : f;
}

// Rotation angle in radians between unit quaternions, stable for tiny angles.
double angle_radians(DQuat a, DQuat b) {
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    DQuat diff{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    DQuat sum{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    // 2 * atan2(|a - b|, |a + b|) is the angle between a and b as 4D vectors; the rotation is twice it.
    return 4.0 * std::atan2(length(diff), length(sum));
}
} // namespace

Quaternion Quaternion::angle_axis(float degrees, Vector3 axis) {
    double ax = axis.x, ay = axis.y, az = axis.z;
    double l = std::sqrt(ax * ax + ay * ay + az * az);
    if (l < 1e-5) return identity();
    double half = degrees * kDeg2Rad * 0.5;
    double s = std::sin(half) / l;
    return to_float({ax * s, ay * s, az * s, std::cos(half)});
}

Quaternion Quaternion::euler(float x, float y, float z) {
    // Rotations about z, then x, then y: q = qy * qx * qz. Float is plenty here and this runs for
    // every tweened or animated rotation.
    constexpr float half = static_cast<float>(kDeg2Rad * 0.5);
    float hx = x * half, hy = y * half, hz = z * half;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx = (cy*sx, sy*cx, -sy*sx, cy*cx); then times qz = (0, 0, sz, cz).
    float ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;
    return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
}

Quaternion Quaternion::euler(Vector3 degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

Quaternion Quaternion::from_axes(Vector3 xa, Vector3 ya, Vector3 za) {
    // Columns of the rotation matrix: m[row][col].
    double m00 = xa.x, m10 = xa.y, m20 = xa.z;
    double m01 = ya.x, m11 = ya.y, m21 = ya.z;
    double m02 = za.x, m12 = za.y, m22 = za.z;
    double trace = m00 + m11 + m22;
    DQuat q;
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0; // 4w
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0; // 4x
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0; // 4y
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0; // 4z
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return to_float(unit(q));
}

Quaternion Quaternion::look_rotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::cross(up, f);
    if (r.sqr_magnitude() < 1e-12f) {
        // Looking straight along up (or up is zero): no roll reference, take the shortest turn.
        return from_to_rotation(Vector3::forward(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::cross(f, r);
    return from_axes(r, u, f);
}

Quaternion Quaternion::from_to_rotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    if (d >= 1.0 - 1e-7) return identity();
    if (d <= -1.0 + 1e-7) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqr_magnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angle_axis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    return to_float(unit({c.x, c.y, c.z, 1.0 + d}));
}

Quaternion Quaternion::slerp_unclamped(Quaternion qa, Quaternion qb, float t) {
    DQuat a = unit(to_double(qa)), b = unit(to_double(qb));
    double d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.9999995) {
        // Nearly the same rotation: linear blend avoids dividing by sin(0).
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(d);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return to_float(
        unit({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}));
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    return slerp_unclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::lerp_unclamped(Quaternion qa, Quaternion qb, float t) {
    DQuat a = to_double(qa), b = to_double(qb);
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    double s = 1.0 - t;
    return to_float(unit({a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t}));
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    return lerp_unclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::rotate_towards(Quaternion from, Quaternion to, float max_degrees) {
    float total = angle(from, to);
    if (total == 0.0f) return to;
    return slerp_unclamped(from, to, mathf::min(1.0f, max_degrees / total));
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    return static_cast<float>(angle_radians(unit(to_double(a)), unit(to_double(b))) * kRad2Deg);
}

Quaternion Quaternion::inverse(Quaternion q) {
    float n = dot(q, q);
    if (n < mathf::epsilon) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(n >= 1e-5f)) return identity();
    if (std::fabs(n - 1.0f) < 1e-7f) return *this;
    return {x / n, y / n, z / n, w / n};
}

Vector3 Quaternion::euler_angles() const {
    DQuat q = unit(to_double(*this));
    // The rotation matrix entries needed for R = Ry * Rx * Rz:
    //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    double cos_x = std::sqrt(m10 * m10 + m11 * m11);
    double x = std::atan2(-m12, cos_x);
    double y, z;
    if (cos_x > 1e-6) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y ± z is defined; report it all as y.
        double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
        double m20 = 2.0 * (q.x * q.z - q.w * q.y);
        y = std::atan2(-m20, m00);
        z = 0.0;
    }
    return {wrap_to_float(x * kRad2Deg), wrap_to_float(y * kRad2Deg), wrap_to_float(z * kRad2Deg)};
}

void Quaternion::to_angle_axis(float& degrees, Vector3& axis) const {
    DQuat q = unit(to_double(*this));
    double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-7) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    degrees = static_cast<float>(2.0 * std::atan2(s, q.w) * kRad2Deg);
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

bool operator==(Quaternion a, Quaternion b) {
    return std::fabs(Quaternion::dot(a, b)) > 1.0f - 1e-6f;
}

std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << format_number(q.x) << ", " << format_number(q.y) << ", " << format_number(q.z) << ", "
              << format_number(q.w) << ')';
}

} // namespace tf
