#pragma once
// TimeState: the engine's clock. The main loop feeds it the real frame time; nothing in here reads
// a system clock, so tests and replays drive it with any dt they like.
//
//   per frame    begin_frame(real_dt): clamps real_dt to maximum_delta_time, then
//                unscaled_delta_time = clamped dt, delta_time = clamped dt * time_scale,
//                time += delta_time, unscaled_time += unscaled_delta_time,
//                real_time_since_startup += real_dt (unclamped), frame_count += 1,
//                and works out fixed_steps_due() for this frame
//   fixed steps  scaled time accumulates; each full fixed_delta_time (default 0.02 s) is one step,
//                at most max_fixed_steps_per_frame (default 8) per frame; what is left over is
//                carried to the next frame, but never more than that cap's worth (a long stall
//                drops time instead of spiralling). The loop brackets each step with
//                begin_fixed_step()/end_fixed_step(); inside, delta_time() reads fixed_delta_time
//                and time() reads the fixed-step clock.
//   scale        time_scale (default 1): 0 freezes scaled time and fixed steps; negative or
//                non-finite values are bad data and become 0 (or 1 for non-finite).
//   level        time_since_level_load counts scaled time since mark_level_load().

namespace tf {

class TimeState {
public:
    /// Scaled game time in seconds since start (during a fixed step: the fixed-step clock).
    float time() const;
    double time_as_double() const;
    /// Unscaled time since start (sum of clamped real frame times).
    float unscaled_time() const { return static_cast<float>(unscaled_time_); }
    /// Sum of the raw real frame times given to begin_frame.
    float real_time_since_startup() const { return static_cast<float>(real_time_); }
    /// Scaled time since the last mark_level_load().
    float time_since_level_load() const { return static_cast<float>(time_ - level_load_time_); }
    /// This frame's scaled dt; fixed_delta_time() while a fixed step runs.
    float delta_time() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    /// The fixed-step clock: fixed_delta_time for every fixed step begun so far.
    float fixed_time() const { return static_cast<float>(fixed_time_); }
    float fixed_delta_time() const { return fixed_delta_time_; }
    float time_scale() const { return time_scale_; }
    float maximum_delta_time() const { return maximum_delta_time_; }
    int max_fixed_steps_per_frame() const { return max_fixed_steps_; }
    /// Frames begun so far (the first begin_frame makes it 1).
    long long frame_count() const { return frame_count_; }
    bool in_fixed_step() const { return in_fixed_step_; }

    /// Negative becomes 0, non-finite becomes 1, both reported as bad data.
    void set_time_scale(float scale);
    /// Values below 0.0001 s (or non-finite) are bad data and keep the old value.
    void set_fixed_delta_time(float dt);
    /// Values below 0.0001 s (or non-finite) are bad data and keep the old value.
    void set_maximum_delta_time(float dt);
    /// At least 1.
    void set_max_fixed_steps_per_frame(int steps);

    /// Advances the clocks by one frame of real_dt seconds (negative or non-finite counts as 0,
    /// reported as bad data).
    void begin_frame(float real_dt);
    /// Number of fixed steps to run this frame (the same value however often it is asked).
    int fixed_steps_due() const { return fixed_steps_due_; }
    /// Enters a fixed step: advances the fixed clock by fixed_delta_time.
    void begin_fixed_step();
    void end_fixed_step();
    /// Restarts time_since_level_load (called by the scene switch).
    void mark_level_load() { level_load_time_ = time_; }

private:
    double time_ = 0;
    double unscaled_time_ = 0;
    double real_time_ = 0;
    double fixed_time_ = 0;
    double level_load_time_ = 0;
    double accumulator_ = 0;
    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    float fixed_delta_time_ = 0.02f;
    float time_scale_ = 1;
    float maximum_delta_time_ = 1.0f / 3.0f;
    int max_fixed_steps_ = 8;
    int fixed_steps_due_ = 0;
    long long frame_count_ = 0;
    bool in_fixed_step_ = false;
};

} // namespace tf
