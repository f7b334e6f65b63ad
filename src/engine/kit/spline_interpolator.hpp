#pragma once
// SplineInterpolator: the geometry half of the spline path follower.
//
//   curve maths        catmull_rom / catmull_rom_tangent (uniform, one segment), SplineCurve (a
//                      polyline of points, open or closed, evaluated per segment)
//   component          SplineInterpolator: holds the route's points (given by its SplineController)
//                      and places its object on the curve; disabling it freezes the object
//
// The curve is a uniform Catmull-Rom spline: it passes through every point, and segment i runs from
// point i to point i + 1 (a closed curve adds a segment from the last point back to the first). An
// open curve's ends get mirrored phantom points (2 p0 - p1 and 2 pn - pn-1), so straight evenly spaced
// points give straight, evenly paced motion.

#include <span>
#include <vector>

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace tf {

/// Point of the uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1).
Vector3 catmull_rom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
/// Derivative of catmull_rom with respect to t.
Vector3 catmull_rom_tangent(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

/// A Catmull-Rom curve through a list of points.
struct SplineCurve {
    std::vector<Vector3> points;
    bool closed = false;

    /// Segments between the points: n - 1 open, n closed (0 for fewer than two points).
    int segment_count() const;
    /// Position at fraction t (0..1, clamped) of segment `segment` (clamped to the valid range).
    /// One point gives that point; none gives zero.
    Vector3 position(int segment, float t) const;
    /// Direction of travel at that place (not normalized; zero for fewer than two points).
    Vector3 tangent(int segment, float t) const;
    /// Straight-line length of a segment (its two end points' distance).
    float chord_length(int segment) const;

private:
    /// The four control points of a segment, phantom ends included.
    void controls(int segment, Vector3 out[4]) const;
};

class SplineInterpolator : public Component {
    TF_COMPONENT(SplineInterpolator, Component)
public:
    /// Turn the object to face its direction of travel (default on).
    bool face_along_path = true;

    /// The route to follow (the controller refreshes it every frame).
    void set_points(std::span<const Vector3> points, bool closed);
    const SplineCurve& curve() const { return curve_; }

    /// Places the object at fraction t of segment `segment`; does nothing while disabled.
    void move_to(int segment, float t);

private:
    SplineCurve curve_;
};

} // namespace tf
