#pragma once
// Quaternion: rotations in the left-handed, y-up, z-forward space, angles in degrees.
//
//   construction    identity, euler(x, y, z) (about z, then x, then y), angle_axis, look_rotation,
//                   from_to_rotation, from_axes
//   reading         euler_angles (each 0..360), to_angle_axis, angle(a, b), dot
//   blending        slerp (t clamped), slerp_unclamped, lerp (normalized), rotate_towards
//   algebra         q * q (right-hand side applied first), q * v (rotates v), inverse, normalized
//   equality        == when |dot| > 1 - 1e-6 (q and -q are the same rotation)
//
// A positive angle turns clockwise as seen from the positive end of the axis looking back at the
// origin (left-handed): euler(0, 90, 0) turns forward into right (clockwise seen from above),
// euler(90, 0, 0) turns forward into down.

#include <iosfwd>

#include "engine/core/vector.hpp"

namespace tf {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Rotation about z by `z` degrees, then about x by `x`, then about y by `y` (q = qy * qx * qz).
    static Quaternion euler(float x, float y, float z);
    static Quaternion euler(Vector3 degrees);
    /// Rotation of `degrees` about `axis` (normalized here; a zero axis gives identity).
    static Quaternion angle_axis(float degrees, Vector3 axis);
    /// Rotation whose forward (z) points along `forward` and whose up is as close to `up` as
    /// possible. A zero forward gives identity; forward parallel to up picks a stable up.
    static Quaternion look_rotation(Vector3 forward, Vector3 up = Vector3::up());
    /// The rotation that turns right, up and forward into the given orthonormal axes (the columns
    /// of a rotation matrix).
    static Quaternion from_axes(Vector3 x_axis, Vector3 y_axis, Vector3 z_axis);
    /// The smallest rotation that turns direction `from` into direction `to`.
    static Quaternion from_to_rotation(Vector3 from, Vector3 to);

    /// Spherical interpolation along the shorter arc, t clamped to 0..1.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion slerp_unclamped(Quaternion a, Quaternion b, float t);
    /// Component-wise interpolation along the shorter arc, t clamped, result normalized.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion lerp_unclamped(Quaternion a, Quaternion b, float t);
    /// Turns `from` towards `to` by at most max_degrees (negative moves away, never past the target).
    static Quaternion rotate_towards(Quaternion from, Quaternion to, float max_degrees);

    /// The angle in degrees (0..180) of the rotation that takes a to b.
    static float angle(Quaternion a, Quaternion b);
    static constexpr float dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The opposite rotation (conjugate over squared norm).
    static Quaternion inverse(Quaternion q);

    /// Unit-length copy; identity if the length is near zero.
    Quaternion normalized() const;
    /// Euler angles in degrees, each in 0..360, such that euler(result) is this rotation.
    /// At x = ±90 (gimbal lock) z is reported as 0.
    Vector3 euler_angles() const;
    /// Angle in degrees (0..360) and unit axis of this rotation; identity gives (0, right()).
    void to_angle_axis(float& degrees, Vector3& axis) const;
};

/// Combined rotation: applying the result equals applying b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// v rotated by q (q assumed unit length): v + 2w (u x v) + 2 u x (u x v), u the vector part.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::cross(u, t);
}

/// Same rotation within float precision: |dot(a, b)| > 1 - 1e-6.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

/// Same as Quaternion::inverse.
inline Quaternion inverse(Quaternion q) {
    return Quaternion::inverse(q);
}

/// "(x, y, z, w)".
std::ostream& operator<<(std::ostream& os, Quaternion q);

} // namespace tf
