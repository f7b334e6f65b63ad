#pragma once
// Vectors: Vector2, Vector3, Vector4.
//
//   arithmetic      + - (binary, unary), * / by a scalar, compound forms, operator[]
//   equality        == / != approximate: squared length of the difference below 1e-10 (about 1e-5)
//   members         magnitude, sqr_magnitude, normalized (below 1e-5 length it is zero)
//   constants       zero, one, up, down, left, right (Vector3 also forward, back)
//   operations      static: dot, cross, distance, lerp (t clamped), lerp_unclamped, move_towards,
//                   angle (degrees, unsigned), signed_angle, project, project_on_plane, reflect,
//                   scale, min, max, clamp_magnitude, smooth_damp
//   conversions     to_vector3(Vector2) (z = 0), to_vector2(Vector3) (drops z), Vector4 <-> Vector3
//   printing        operator<< as "(x, y, z)" (test messages, logs)
//
// Space is left-handed: x right, y up, z forward. Angles are in degrees.

#include <cstddef>
#include <iosfwd>

namespace tf {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    /// Component by index: 0 = x, 1 = y (out of range is a bug).
    float& operator[](std::size_t i);
    float operator[](std::size_t i) const;

    float magnitude() const;
    constexpr float sqr_magnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; zero when the length is below 1e-5.
    Vector2 normalized() const;

    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b);
    /// a + (b - a) * t with t clamped to 0..1.
    static Vector2 lerp(Vector2 a, Vector2 b, float t);
    static Vector2 lerp_unclamped(Vector2 a, Vector2 b, float t);
    /// Moves from current towards target by at most max_delta, never past it.
    static Vector2 move_towards(Vector2 current, Vector2 target, float max_delta);
    /// Unsigned angle between the directions in degrees (0..180); 0 if either is near zero.
    static float angle(Vector2 from, Vector2 to);
    /// Angle from `from` to `to` in degrees, positive counter-clockwise (-180..180).
    static float signed_angle(Vector2 from, Vector2 to);
    static constexpr Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static Vector2 clamp_magnitude(Vector2 v, float max_length);
    /// Critically damped spring towards target (see mathf::smooth_damp); velocity is kept by the
    /// caller between calls.
    static Vector2 smooth_damp(Vector2 current, Vector2 target, Vector2& velocity, float smooth_time,
                               float max_speed, float dt);

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    /// Component by index: 0 = x, 1 = y, 2 = z (out of range is a bug).
    float& operator[](std::size_t i);
    float operator[](std::size_t i) const;

    float magnitude() const;
    constexpr float sqr_magnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero when the length is below 1e-5.
    Vector3 normalized() const;

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// The usual cross product formula; in this left-handed space cross(right, up) = forward.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b);
    /// a + (b - a) * t with t clamped to 0..1.
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    static Vector3 lerp_unclamped(Vector3 a, Vector3 b, float t);
    /// Moves from current towards target by at most max_delta, never past it.
    static Vector3 move_towards(Vector3 current, Vector3 target, float max_delta);
    /// Unsigned angle between the directions in degrees (0..180); 0 if either is near zero.
    static float angle(Vector3 from, Vector3 to);
    /// angle(from, to), negative when cross(from, to) points against axis.
    static float signed_angle(Vector3 from, Vector3 to, Vector3 axis);
    /// Component of v along on_normal (zero if on_normal is near zero).
    static Vector3 project(Vector3 v, Vector3 on_normal);
    /// v without its component along plane_normal.
    static Vector3 project_on_plane(Vector3 v, Vector3 plane_normal);
    /// Mirror of direction about the plane with the given (unit) normal.
    static Vector3 reflect(Vector3 direction, Vector3 normal);
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    /// v shortened to max_length if longer.
    static Vector3 clamp_magnitude(Vector3 v, float max_length);
    /// Critically damped spring towards target (see mathf::smooth_damp); velocity is kept by the
    /// caller between calls.
    static Vector3 smooth_damp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time,
                               float max_speed, float dt);

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s, y *= s, z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s, y /= s, z /= s;
        return *this;
    }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// From a point or direction: (v.x, v.y, v.z, w).
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    /// Component by index: 0..3 = x, y, z, w (out of range is a bug).
    float& operator[](std::size_t i);
    float operator[](std::size_t i) const;

    float magnitude() const;
    constexpr float sqr_magnitude() const { return x * x + y * y + z * z + w * w; }
    /// Unit vector in the same direction; zero when the length is below 1e-5.
    Vector4 normalized() const;
    /// (x, y, z), w dropped.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    static constexpr float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float distance(Vector4 a, Vector4 b);
    static Vector4 lerp(Vector4 a, Vector4 b, float t);
    static Vector4 lerp_unclamped(Vector4 a, Vector4 b, float t);
    static Vector4 move_towards(Vector4 current, Vector4 target, float max_delta);
    static constexpr Vector4 scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x, y += o.y, z += o.z, w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x, y -= o.y, z -= o.z, w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s, y *= s, z *= s, w *= s;
        return *this;
    }
    constexpr Vector4& operator/=(float s) {
        x /= s, y /= s, z /= s, w /= s;
        return *this;
    }
};

// --- arithmetic -------------------------------------------------------------------------------

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator*(float s, Vector3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator/(Vector3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(Vector4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator*(float s, Vector4 a) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator/(Vector4 a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}

// --- approximate equality: squared length of the difference below 1e-10 -------------------------

constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqr_magnitude() < 1e-10f;
}
constexpr bool operator==(Vector3 a, Vector3 b) {
    return (a - b).sqr_magnitude() < 1e-10f;
}
constexpr bool operator==(Vector4 a, Vector4 b) {
    return (a - b).sqr_magnitude() < 1e-10f;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}
constexpr bool operator!=(Vector4 a, Vector4 b) {
    return !(a == b);
}

// --- conversions --------------------------------------------------------------------------------

/// (v.x, v.y, 0).
constexpr Vector3 to_vector3(Vector2 v) {
    return {v.x, v.y, 0};
}
/// (v.x, v.y); z is dropped.
constexpr Vector2 to_vector2(Vector3 v) {
    return {v.x, v.y};
}
/// (v.x, v.y, v.z, 0).
constexpr Vector4 to_vector4(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}
/// (v.x, v.y, v.z); w is dropped.
constexpr Vector3 to_vector3(Vector4 v) {
    return {v.x, v.y, v.z};
}

/// "(x, y)", "(x, y, z)", "(x, y, z, w)" in shortest round-trip form.
std::ostream& operator<<(std::ostream& os, Vector2 v);
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Vector4 v);

} // namespace tf
