/*
 * Evaluates a smooth curve through a list of points and places an object on it. A segment index is
 * first expanded into four control points, with wrapped or mirrored neighbours at the ends, and
 * these feed the position and tangent formulas. The component copies in the points it is given and
 * moves only when told to, so points must be set before a move.
 */
#include "engine/kit/spline_interpolator.hpp"

#include <algorithm>

#include "engine/core/mathf.hpp"
#include "engine/core/quaternion.hpp"

namespace tf {

TF_REGISTER(SplineInterpolator) {
    r.field("face_along_path", &SplineInterpolator::face_along_path);
    r.getter("point_count",
             [](const SplineInterpolator& s) { return static_cast<int>(s.curve().points.size()); });
}

Vector3 catmull_rom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 catmull_rom_tangent(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    // Term-by-term derivative of the polynomial in catmull_rom; the two must change together, or
    // objects will face away from their motion.
    return 0.5f * ((p2 - p0) + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (2.0f * t) +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * (3.0f * t * t));
}

// ---- SplineCurve ----

int SplineCurve::segment_count() const {
    const int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

void SplineCurve::controls(int segment, Vector3 out[4]) const {
    const int n = static_cast<int>(points.size());
    auto at = [&](int i) -> Vector3 {
        // The remainder of a negative index is negative in C++, hence the added n. With 4 points,
        // index -1 wraps to 3 and index 5 to 1.
        if (closed) return points[static_cast<size_t>(((i % n) + n) % n)];
        // Reads two points, so callers must rule out shorter lists first.
        if (i < 0) return 2.0f * points[0] - points[1];
        if (i >= n) return 2.0f * points[static_cast<size_t>(n - 1)] - points[static_cast<size_t>(n - 2)];
        return points[static_cast<size_t>(i)];
    };
    for (int k = 0; k < 4; ++k)
        out[k] = at(segment - 1 + k);
}

Vector3 SplineCurve::position(int segment, float t) const {
    if (points.empty()) return Vector3::zero();
    if (points.size() == 1) return points[0];
    Vector3 c[4];
    controls(std::clamp(segment, 0, segment_count() - 1), c);
    return catmull_rom(c[0], c[1], c[2], c[3], mathf::clamp01(t));
}

Vector3 SplineCurve::tangent(int segment, float t) const {
    if (points.size() < 2) return Vector3::zero();
    Vector3 c[4];
    controls(std::clamp(segment, 0, segment_count() - 1), c);
    return catmull_rom_tangent(c[0], c[1], c[2], c[3], mathf::clamp01(t));
}

float SplineCurve::chord_length(int segment) const {
    const int count = segment_count();
    // Without segments the clamp's upper bound would be -1, below its lower bound, which
    // std::clamp doesn't allow.
    if (count == 0) return 0;
    Vector3 c[4];
    controls(std::clamp(segment, 0, count - 1), c);
    return Vector3::distance(c[1], c[2]);
}

// ---- SplineInterpolator ----

void SplineInterpolator::set_points(std::span<const Vector3> points, bool closed) {
    curve_.points.assign(points.begin(), points.end());
    curve_.closed = closed;
}

void SplineInterpolator::move_to(int segment, float t) {
    if (!is_active_and_enabled() || curve_.points.empty()) return;
    Transform& tr = transform();
    tr.set_position(curve_.position(segment, t));
    if (!face_along_path) return;
    const Vector3 dir = curve_.tangent(segment, t);
    // A standstill (coincident points) keeps the last heading rather than snapping to identity.
    if (dir.sqr_magnitude() > 1e-12f) tr.set_rotation(Quaternion::look_rotation(dir));
}

} // namespace tf
