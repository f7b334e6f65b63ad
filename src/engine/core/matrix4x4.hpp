#pragma once
// Matrix4x4: a 4x4 float matrix for transforms and projections.
//
//   storage      column-major m[16]: element (row, col) is m[col * 4 + row], ready for OpenGL
//   making       identity, zero, trs, translate, rotate, scale, perspective, ortho, look_at
//   algebra      operator* (matrix and Vector4), inverse, transpose, determinant
//   applying     multiply_point (with perspective divide), multiply_point3x4 (affine),
//                multiply_vector (no translation)
//   reading      at(row, col), get_column, get_row, get_position, rotation, lossy_scale
//
// Points are columns: M * p, so trs(t, r, s) scales first, then rotates, then translates.

#include <iosfwd>

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace tf {

struct Matrix4x4 {
    /// Column-major: m[col * 4 + row]. Default is all zero (use identity() for a neutral matrix).
    float m[16] = {};

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();
    /// Builds from four columns.
    static Matrix4x4 from_columns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3);

    /// Translate * rotate * scale.
    static Matrix4x4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 translate(Vector3 offset);
    static Matrix4x4 rotate(Quaternion rotation);
    static Matrix4x4 scale(Vector3 factors);
    /// OpenGL-style projection: the camera looks down -z in its view space (x right, y up,
    /// right-handed) and depth maps near..far to clip z/w = -1..1. fov_deg is the vertical field
    /// of view. The renderer's view matrix flips z to go from this game's z-forward space.
    static Matrix4x4 perspective(float fov_deg, float aspect, float near_plane, float far_plane);
    /// OpenGL-style orthographic projection of the box left..right, bottom..top, -near..-far
    /// (looking down -z) to clip -1..1 on every axis.
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float near_plane,
                           float far_plane);
    /// Object-to-world transform of something at `from` facing `to` (its +z towards the target,
    /// +y as close to `up` as possible), i.e. trs(from, look_rotation(to - from, up), one).
    /// Its inverse is a view matrix in this game's left-handed space.
    static Matrix4x4 look_at(Vector3 from, Vector3 to, Vector3 up = Vector3::up());

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Vector4 get_column(int col) const;
    Vector4 get_row(int row) const;
    void set_column(int col, Vector4 v);
    void set_row(int row, Vector4 v);

    /// The general inverse; a singular matrix gives zero() (callers check determinant() if needed).
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    /// Full 4x4 transform of the point (x, y, z, 1) followed by division by w.
    Vector3 multiply_point(Vector3 p) const;
    /// Affine transform of a point (the bottom row is taken as 0 0 0 1): faster, no divide.
    Vector3 multiply_point3x4(Vector3 p) const;
    /// Transform of a direction: the upper 3x3 only, no translation.
    Vector3 multiply_vector(Vector3 v) const;

    /// Translation part (column 3).
    Vector3 get_position() const { return {m[12], m[13], m[14]}; }
    /// Rotation of the upper 3x3 with scale removed (assumes no shear; negative scale on one axis
    /// is folded into the x axis).
    Quaternion rotation() const;
    /// Lengths of the first three columns (the scale of a trs matrix without negative factors).
    Vector3 lossy_scale() const;
    bool is_identity() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
/// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

/// Four rows on four lines.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

} // namespace tf
