#pragma once
// SplineController: the timing half of the spline path follower (vehicles, flying creatures).
//
//   route          route_root: an object whose children, in sibling order, are the route's points
//                  (their world positions, read every frame, so points may move); set_route_root
//   timing         ride_time (seconds for the whole route, default 10), wrap_mode Once / Loop /
//                  PingPong, closed (a segment from the last point back to the first), ease (a
//                  curve of the tweening package over the whole ride, default linear),
//                  time_by_length (segments share the ride time by length instead of equally)
//   playing        play_on_start (default on), play (from the start), stop, is_playing, finished,
//                  elapsed, progress
//   finding        last_created(): the controller that woke most recently
//
// The controller advances on scaled game time in update and hands the place on the route to the
// SplineInterpolator on the same object (added at wake-up when missing), which moves the object
// (world position, and heading when it faces along the path). Disabling the controller stops the
// ride where it is; disabling the interpolator freezes the object while the clock runs on.
//
// Timing: by default each of the route's segments takes ride_time / segments, so at every multiple
// of that the object is exactly on a point. Giving the route a new root (set_route_root, or writing
// the field) restarts the ride on it from the first point. A Once ride stops on the last point at
// ride_time; Loop starts over (open routes jump back to the first point); PingPong rides back.
// A ride_time of 0 or less is bad data: the object goes straight to the end of the route.

#include <vector>

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/easing.hpp"

namespace tf {

class SplineInterpolator;

enum class SplineWrapMode { Once, Loop, PingPong };

class SplineController : public Component {
    TF_COMPONENT(SplineController, Component)
public:
    /// The object whose children are the route's points.
    Ref<GameObject> route_root;
    /// Seconds for the whole route.
    float ride_time = 10;
    SplineWrapMode wrap_mode = SplineWrapMode::Once;
    /// Close the route into a ring (adds the segment from the last point to the first).
    bool closed = false;
    /// Segments get shares of ride_time proportional to their straight-line lengths.
    bool time_by_length = false;
    /// Easing over the whole ride (0..1 of the route against 0..1 of the ride time).
    EaseType ease = EaseType::Linear;
    bool play_on_start = true;

    /// The controller that woke most recently (nullptr when none, or once it is destroyed).
    static SplineController* last_created();

    /// Follows a new route from its first point (nullptr: no route, the object stays where it is).
    void set_route_root(GameObject* root);
    /// Starts the ride over from the first point.
    void play();
    /// Halts where the object is; play() starts over.
    void stop();
    bool is_playing() const { return playing_; }
    /// A Once ride has reached its end.
    bool finished() const { return finished_; }
    /// Seconds ridden since the ride started.
    float elapsed() const { return static_cast<float>(elapsed_); }
    /// How far along the route the object is, 0..1 (after wrap and ease).
    float progress() const { return progress_; }

    void awake() override;
    void start() override;
    void update() override;

    // Operations by name for scenes and scripts.
    void Play() { play(); }
    void Stop() { stop(); }

private:
    void restart();
    void gather_points();
    /// Puts the object where elapsed_ says.
    void place();

    static Ref<SplineController>& last_created_ref();

    Ref<GameObject> followed_root_;
    std::vector<Vector3> points_;
    std::vector<float> lengths_;
    double elapsed_ = 0;
    float progress_ = 0;
    bool playing_ = false;
    bool finished_ = false;
    bool reported_bad_time_ = false;
};

} // namespace tf
