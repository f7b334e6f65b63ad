#pragma once
// FramePacer: holds a loop to a frame rate by sleeping out what is left of each frame.
//
//   FramePacer(hz, clock, sleep)   the rate and, for tests, a clock and a sleep of their own
//                                  (defaults: the steady clock and the thread's sleep)
//   wait()                         after a frame: sleeps until the next frame is due
//   set_rate(hz)                   a new rate from the next frame on; 0 switches pacing off
//
// Frames are due on a fixed grid, so short sleeps and long frames even out; a frame that ran
// later than a whole frame past its slot starts a new grid instead of rushing to catch up.

#include <functional>

namespace tf::app {

class FramePacer {
public:
    using Clock = std::function<double()>;     ///< seconds, steadily increasing
    using Sleep = std::function<void(double)>; ///< sleeps that many seconds

    explicit FramePacer(double hz, Clock clock = {}, Sleep sleep = {});

    void wait();
    void set_rate(double hz);
    double rate() const { return hz_; }

private:
    double hz_ = 0;
    Clock clock_;
    Sleep sleep_;
    double next_ = -1; ///< when the next frame is due; negative before the first wait
};

} // namespace tf::app
