/*
 * Builds, combines, inverts and takes apart 4x4 transforms held as sixteen floats in column-major
 * order. Builders start from an all-zero or identity matrix and write just the elements they need,
 * so untouched elements keep meaningful zeros. Composition runs right to left: the right-hand
 * factor acts on a point first. determinant() and inverse() share one double-precision helper,
 * while rotation() and lossy_scale() recover parts from the column directions and lengths.
 * Degenerate input yields a fallback matrix instead of an exception: identity for projections,
 * zero for inversion.
 */
#include "engine/core/matrix4x4.hpp"

#include <cmath>
#include <ostream>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"

namespace tf {

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

// Each vector fills four consecutive elements, so c3 supplies the translation of an affine matrix.
Matrix4x4 Matrix4x4::from_columns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
    Matrix4x4 r;
    r.set_column(0, c0);
    r.set_column(1, c1);
    r.set_column(2, c2);
    r.set_column(3, c3);
    return r;
}

// Gives the same matrix as translate * rotate * scale without two full products. Scaling on the
// right multiplies whole columns, so scale.x touches column 0 only, and the bottom row stays 0 0 0
// 1 from rotate().
Matrix4x4 Matrix4x4::trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= scale.x;
        r.at(row, 1) *= scale.y;
        r.at(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 offset) {
    Matrix4x4 r = identity();
    r.m[12] = offset.x;
    r.m[13] = offset.y;
    r.m[14] = offset.z;
    return r;
}

// Expects a unit quaternion, since nothing here normalizes it; other lengths distort the axes. For
// a quarter turn about z, q = (0, 0, 0.7071, 0.7071), zz and wz are both 1, so column 0 becomes
// (0, 1, 0): x turns into y.
Matrix4x4 Matrix4x4::rotate(Quaternion q) {
    // The columns are the rotated unit axes; written out from q * v.
    float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r.at(0, 0) = 1 - (yy + zz);
    r.at(1, 0) = xy + wz;
    r.at(2, 0) = xz - wy;
    r.at(0, 1) = xy - wz;
    r.at(1, 1) = 1 - (xx + zz);
    r.at(2, 1) = yz + wx;
    r.at(0, 2) = xz + wy;
    r.at(1, 2) = yz - wx;
    r.at(2, 2) = 1 - (xx + yy);
    r.at(3, 3) = 1;
    return r;
}

Matrix4x4 Matrix4x4::scale(Vector3 f) {
    Matrix4x4 r;
    r.m[0] = f.x;
    r.m[5] = f.y;
    r.m[10] = f.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::perspective(float fov_deg, float aspect, float near_plane, float far_plane) {
    // The negated comparisons also reject a NaN fov or aspect, which plain <= tests would let
    // through. For the planes only equality is refused, because it would make depth zero.
    if (!(fov_deg > 0 && fov_deg < 180) || !(aspect > 0) || near_plane == far_plane) {
        report_bad_data("Matrix4x4::perspective",
                        "degenerate projection (fov, aspect or clip planes); using identity");
        return identity();
    }
    // Dividing by 360 halves the angle and converts it to radians in one go; a 90 degree view
    // gives f = 1 / tan(45 degrees) = 1.
    double f = 1.0 / std::tan(fov_deg * 3.14159265358979323846 / 360.0);
    double depth = double(near_plane) - far_plane;
    Matrix4x4 r;
    r.at(0, 0) = static_cast<float>(f / aspect);
    r.at(1, 1) = static_cast<float>(f);
    // With near 1 and far 3, depth is -2 and this row holds -2 and -3. A point at z = -1 gets clip
    // z -1 over w 1, giving -1; one at z = -3 gets 3 over 3, giving 1.
    r.at(2, 2) = static_cast<float>((double(far_plane) + near_plane) / depth);
    r.at(2, 3) = static_cast<float>(2.0 * far_plane * near_plane / depth);
    // Makes clip w equal to -z, the distance in front of the camera. Element (3, 3) must stay 0
    // for that.
    r.at(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float near_plane,
                           float far_plane) {
    if (left == right || bottom == top || near_plane == far_plane) {
        report_bad_data("Matrix4x4::ortho", "empty view box; using identity");
        return identity();
    }
    // Each axis is scaled to a width of 2 and then shifted to centre on 0. For left 0 and right
    // 800, x = 800 becomes 800 * 0.0025 - 1 = 1.
    Matrix4x4 r;
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = -2.0f / (far_plane - near_plane);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(far_plane + near_plane) / (far_plane - near_plane);
    r.at(3, 3) = 1.0f;
    return r;
}

// When from equals to, look_rotation has no direction and returns identity, leaving a pure
// translation.
Matrix4x4 Matrix4x4::look_at(Vector3 from, Vector3 to, Vector3 up) {
    return trs(from, Quaternion::look_rotation(to - from, up), Vector3::one());
}

Vector4 Matrix4x4::get_column(int col) const {
    TF_ASSERT(col >= 0 && col < 4, "Matrix4x4 column out of range");
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

// A row is spread through storage, four elements apart, whereas a column is contiguous.
Vector4 Matrix4x4::get_row(int row) const {
    TF_ASSERT(row >= 0 && row < 4, "Matrix4x4 row out of range");
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::set_column(int col, Vector4 v) {
    TF_ASSERT(col >= 0 && col < 4, "Matrix4x4 column out of range");
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
}

void Matrix4x4::set_row(int row, Vector4 v) {
    TF_ASSERT(row >= 0 && row < 4, "Matrix4x4 row out of range");
    m[row] = v.x;
    m[4 + row] = v.y;
    m[8 + row] = v.z;
    m[12 + row] = v.w;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.at(row, col) = at(col, row);
    return r;
}

namespace {
// Cofactor expansion in double precision; fills inv with the adjugate and returns the determinant.
double adjugate(const float* a, double* inv) {
    // The s values are the 2x2 minors of the first eight elements and the c values those of the
    // last eight. Pairing them gives the determinant and every cofactor without repeating
    // products.
    double s0 = double(a[0]) * a[5] - double(a[4]) * a[1];
    double s1 = double(a[0]) * a[6] - double(a[4]) * a[2];
    double s2 = double(a[0]) * a[7] - double(a[4]) * a[3];
    double s3 = double(a[1]) * a[6] - double(a[5]) * a[2];
    double s4 = double(a[1]) * a[7] - double(a[5]) * a[3];
    double s5 = double(a[2]) * a[7] - double(a[6]) * a[3];
    double c5 = double(a[10]) * a[15] - double(a[14]) * a[11];
    double c4 = double(a[9]) * a[15] - double(a[13]) * a[11];
    double c3 = double(a[9]) * a[14] - double(a[13]) * a[10];
    double c2 = double(a[8]) * a[15] - double(a[12]) * a[11];
    double c1 = double(a[8]) * a[14] - double(a[12]) * a[10];
    double c0 = double(a[8]) * a[13] - double(a[12]) * a[9];
    // For a diagonal of 2, 3, 4, 1 only s0 = 6 and c5 = 4 survive, so det is 24.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (inv) {
        // Written for row-major data. Read column-major, the input is the transpose and so is the
        // output, which makes the same array the inverse in column-major order too.
        inv[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
        inv[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
        inv[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
        inv[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;
        inv[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
        inv[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
        inv[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
        inv[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;
        inv[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
        inv[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
        inv[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
        inv[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;
        inv[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
        inv[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
        inv[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
        inv[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;
    }
    return det;
}
} // namespace

// Passing null skips the adjugate. The narrowing can lose tiny values: a uniform scale of 1e-20
// has a determinant near 1e-60, which becomes 0 here, yet inverse() still divides by the double.
float Matrix4x4::determinant() const {
    return static_cast<float>(adjugate(m, nullptr));
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    double det = adjugate(m, inv);
    // Only an exact zero or a non-finite determinant counts as singular; a nearly singular matrix
    // is still divided and may produce huge elements.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Vector3 Matrix4x4::multiply_point(Vector3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w == 0.0f) return {x, y, z}; // a point at infinity: no meaningful divide
    return {x / w, y / w, z / w};
}

// Matches multiply_point only while the bottom row is 0 0 0 1, so projection matrices need the
// other one.
Vector3 Matrix4x4::multiply_point3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// The result keeps the matrix's scale, so a unit direction may come back with another length.
Vector3 Matrix4x4::multiply_vector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector3 Matrix4x4::lossy_scale() const {
    return {get_column(0).xyz().magnitude(), get_column(1).xyz().magnitude(),
            get_column(2).xyz().magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 xa = get_column(0).xyz().normalized();
    Vector3 ya = get_column(1).xyz().normalized();
    Vector3 za = get_column(2).xyz().normalized();
    // An axis scaled down to nothing has no direction left to build a rotation from.
    if (xa == Vector3::zero() || ya == Vector3::zero() || za == Vector3::zero())
        return Quaternion::identity();
    // A mirrored basis has no rotation; fold the reflection into x.
    if (Vector3::dot(Vector3::cross(xa, ya), za) < 0) xa = -xa;
    // With no rotation and scale (1, -1, 1), the axes arrive as -x, -y and z, so the answer is a
    // half turn about z.
    return Quaternion::from_axes(xa, ya, za);
}

// The comparison is exact, so a product that is identity apart from rounding error returns false.
bool Matrix4x4::is_identity() const {
    return *this == identity();
}

// Each element is a row of a times a column of b, hence (a * b) * p equals a * (b * p).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Float comparison rules apply: 0 equals -0, and a matrix containing NaN is not equal even to
// itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// Prints mathematical rows, not storage order, with tabs between values and no newline after the
// last row.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
    for (int row = 0; row < 4; ++row) {
        os << (row == 0 ? "" : "\n");
        for (int col = 0; col < 4; ++col)
            os << (col == 0 ? "" : "\t") << format_number(mat.at(row, col));
    }
    return os;
}

} // namespace tf
