/*
 * Turns caller-supplied frame times into scaled, unscaled, raw and fixed-step clocks, and works
 * out how many fixed steps each frame owes. begin_frame comes first: it clamps and scales the
 * time, then pays whole steps out of an accumulator. The caller then brackets each step with
 * begin_fixed_step and end_fixed_step, which advance a separate clock and switch what time()
 * reads.
 */
#include "engine/core/time.hpp"

#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"

namespace tf {

namespace {
// A step is due when the accumulator is within this fraction of a step of a full one, so that
// frame times that add up to whole steps on paper (3 x 1/60 = 0.05) are not lost to rounding.
constexpr double kStepTolerance = 1e-5;
constexpr float kMinimumStep = 0.0001f;
} // namespace

float TimeState::time() const {
    return static_cast<float>(time_as_double());
}

double TimeState::time_as_double() const {
    return in_fixed_step_ ? fixed_time_ : time_;
}

void TimeState::set_time_scale(float scale) {
    // Tested before the sign because NaN fails the comparison below and would spread into time_
    // and the accumulator.
    if (!std::isfinite(scale)) {
        report_bad_data("time scale", "not a finite number; using 1");
        scale = 1.0f;
    } else if (scale < 0.0f) {
        report_bad_data("time scale", "negative (" + format_number(scale) + "); using 0");
        scale = 0.0f;
    }
    time_scale_ = scale;
}

void TimeState::set_fixed_delta_time(float dt) {
    if (!std::isfinite(dt) || dt < kMinimumStep) {
        report_bad_data("fixed delta time",
                        "must be at least 0.0001 s; keeping " + format_number(fixed_delta_time_));
        return;
    }
    fixed_delta_time_ = dt;
}

void TimeState::set_maximum_delta_time(float dt) {
    if (!std::isfinite(dt) || dt < kMinimumStep) {
        report_bad_data("maximum delta time",
                        "must be at least 0.0001 s; keeping " + format_number(maximum_delta_time_));
        return;
    }
    maximum_delta_time_ = dt;
}

void TimeState::set_max_fixed_steps_per_frame(int steps) {
    max_fixed_steps_ = steps < 1 ? 1 : steps;
}

void TimeState::begin_frame(float real_dt) {
    TF_ASSERT(!in_fixed_step_, "begin_frame inside a fixed step");
    if (!std::isfinite(real_dt) || real_dt < 0.0f) {
        report_bad_data("frame time", "negative or not finite; counting the frame as 0 s");
        real_dt = 0.0f;
    }
    real_time_ += real_dt;
    float dt = real_dt > maximum_delta_time_ ? maximum_delta_time_ : real_dt;
    unscaled_delta_time_ = dt;
    delta_time_ = dt * time_scale_;
    unscaled_time_ += unscaled_delta_time_;
    time_ += delta_time_;
    ++frame_count_;

    double step = fixed_delta_time_;
    accumulator_ += delta_time_;
    // With a 0.02 s step, 0.05 s accumulated gives 2 steps and carries 0.01 s.
    int due = static_cast<int>(std::floor(accumulator_ / step + kStepTolerance));
    if (due > max_fixed_steps_) due = max_fixed_steps_;
    // May end slightly below zero when the tolerance grants a step early; the next frame's time
    // makes up the difference.
    accumulator_ -= due * step;
    // Carry at most one capped frame's worth; anything beyond that is dropped for good.
    double backlog = max_fixed_steps_ * step;
    // At the defaults the cap is 0.16 s: a frame of 1/3 s runs 8 steps, and the 0.173 s left is
    // cut to 0.16.
    if (accumulator_ > backlog) accumulator_ = backlog;
    fixed_steps_due_ = due;
}

void TimeState::begin_fixed_step() {
    TF_ASSERT(!in_fixed_step_, "fixed steps do not nest");
    // Advanced before the step's work, so the first step reads 0.02 at the default length, not 0.
    fixed_time_ += fixed_delta_time_;
    in_fixed_step_ = true;
}

void TimeState::end_fixed_step() {
    TF_ASSERT(in_fixed_step_, "end_fixed_step without begin_fixed_step");
    in_fixed_step_ = false;
}

} // namespace tf
