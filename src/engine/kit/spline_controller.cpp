/*
 * Turns elapsed game time into a place on a route and passes it to the interpolator on the same
 * object. Each placement rereads the route's child positions, maps time to a 0..1 fraction by wrap
 * mode, eases it, and splits the result into a segment and a fraction within it. Restarting goes
 * through the same placement, so the object moves at once without waiting for the next update. A
 * changed root is noticed by comparing it with the root last followed.
 */
#include "engine/kit/spline_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/kit/spline_interpolator.hpp"
#include "engine/scene/engine.hpp"

TF_ENUM_NAMES(tf::SplineWrapMode, "Once", "Loop", "PingPong");

namespace tf {

TF_REGISTER(SplineController) {
    r.op("Play", &SplineController::Play);
    r.op("Stop", &SplineController::Stop);
    r.field("route_root", &SplineController::route_root);
    r.field("ride_time", &SplineController::ride_time);
    r.field("wrap_mode", &SplineController::wrap_mode);
    r.field("closed", &SplineController::closed);
    r.field("time_by_length", &SplineController::time_by_length);
    r.field("play_on_start", &SplineController::play_on_start);
    r.getter("ease", [](const SplineController& s) { return std::string(ease_type_name(s.ease)); });
    r.getter("is_playing", [](const SplineController& s) { return s.is_playing(); });
    r.getter("finished", [](const SplineController& s) { return s.finished(); });
    r.getter("elapsed", [](const SplineController& s) { return s.elapsed(); });
    r.getter("progress", [](const SplineController& s) { return s.progress(); });
}

Ref<SplineController>& SplineController::last_created_ref() {
    static Ref<SplineController> last;
    return last;
}

SplineController* SplineController::last_created() {
    return last_created_ref().get();
}

void SplineController::awake() {
    last_created_ref() = this;
    if (!get_component<SplineInterpolator>()) game_object().add_component<SplineInterpolator>();
}

void SplineController::start() {
    // A root given before the first frame (set_route_root while inactive) has already started.
    if (!playing_ && play_on_start && route_root) restart();
    // Recording the root here keeps the first update from taking it for a new route, which would
    // start the ride even with play_on_start off.
    followed_root_ = route_root;
}

void SplineController::update() {
    // Catches roots written straight to the field. The early return leaves this frame's delta out,
    // so the new ride's clock starts at zero.
    if (route_root.get() != followed_root_.get()) {
        set_route_root(route_root.get());
        return;
    }
    if (!playing_) return;
    elapsed_ += game_time().delta_time();
    place();
}

void SplineController::set_route_root(GameObject* root) {
    route_root = root;
    // Must match route_root, or the next update would restart the ride a second time.
    followed_root_ = root;
    if (root)
        restart();
    else
        playing_ = false;
}

void SplineController::play() {
    restart();
}

void SplineController::stop() {
    playing_ = false;
}

void SplineController::restart() {
    elapsed_ = 0;
    playing_ = true;
    finished_ = false;
    place();
}

void SplineController::gather_points() {
    points_.clear();
    if (GameObject* root = route_root.get())
        for (Transform* point : root->transform().children())
            points_.push_back(point->position());
}

void SplineController::place() {
    gather_points();
    SplineInterpolator* interpolator = get_component<SplineInterpolator>();
    if (!interpolator) return; // removed by the scene: nothing moves the object
    interpolator->set_points(points_, closed);
    if (points_.empty()) return;

    float u = 1;
    // Written as a negated comparison so that a NaN ride time also lands here and never reaches
    // the divisions below.
    if (!(ride_time > 0)) {
        // Reported once; the flag clears when a valid ride time is seen, so a later bad value is
        // reported again.
        if (!reported_bad_time_)
            report_bad_data("SplineController on " + name(),
                            "ride_time " + format_number(ride_time) + " is not positive; riding to the end");
        reported_bad_time_ = true;
        playing_ = false;
        finished_ = true;
    } else {
        reported_bad_time_ = false;
        const double total = ride_time;
        switch (wrap_mode) {
        case SplineWrapMode::Once:
            if (elapsed_ >= total) {
                // Pinning the clock to the total makes the fraction exactly 1, so a long last
                // frame still ends on the final point.
                elapsed_ = total;
                playing_ = false;
                finished_ = true;
            }
            u = static_cast<float>(elapsed_ / total);
            break;
        case SplineWrapMode::Loop:
            // With a total of 10, an elapsed time of 23 leaves 3 and gives 0.3; exactly 10 gives
            // 0.
            u = static_cast<float>(std::fmod(elapsed_, total) / total);
            break;
        case SplineWrapMode::PingPong: {
            // One cycle is out and back, twice the ride time. With a total of 10, an elapsed time
            // of 14 gives 2 - 1.4 = 0.6 on the way back.
            const double phase = std::fmod(elapsed_, 2 * total);
            u = static_cast<float>(phase <= total ? phase / total : 2 - phase / total);
            break;
        }
        }
    }
    // The second clamp holds easing curves that overshoot 0..1 within the route.
    progress_ = mathf::clamp01(ease_unit(ease, mathf::clamp01(u)));

    const SplineCurve& curve = interpolator->curve();
    const int count = curve.segment_count();
    // Points exist here, so no segments means a single point, and the object is put on it.
    if (count == 0) {
        interpolator->move_to(0, 0);
        return;
    }
    int segment = count - 1;
    float t = 1;
    float total_length = 0;
    if (time_by_length) {
        lengths_.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            total_length += lengths_[static_cast<size_t>(i)] = curve.chord_length(i);
    }
    if (total_length > 0) {
        // Walks the segments, using up the distance covered. Lengths 2, 6, 2 at progress 0.5 give
        // 5; the first segment takes 2, and the remaining 3 of 6 gives segment 1 at t 0.5.
        float left = progress_ * total_length;
        for (int i = 0; i < count; ++i) {
            const float len = lengths_[static_cast<size_t>(i)];
            // The last segment accepts whatever is left, so rounding in the subtractions can't run
            // past the end.
            if (left <= len || i == count - 1) {
                segment = i;
                t = len > 0 ? mathf::clamp01(left / len) : 0;
                break;
            }
            left -= len;
        }
    } else {
        // Equal shares (also when every point coincides and lengths say nothing).
        const float s = progress_ * static_cast<float>(count);
        // Progress 0.6 over 4 segments gives 2.4, so segment 2 at t 0.4. Progress 1 gives 4, which
        // the cap turns into segment 3 at t 1.
        segment = std::min(static_cast<int>(std::floor(s)), count - 1);
        t = s - static_cast<float>(segment);
    }
    interpolator->move_to(segment, t);
}

} // namespace tf
