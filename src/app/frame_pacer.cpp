/*
 * Sleeps until a due time that advances by whole periods, so a late wake-up shortens the next
 * sleep instead of adding up.
 */
#include "app/frame_pacer.hpp"

#include <chrono>
#include <thread>

namespace tf::app {

FramePacer::FramePacer(double hz, Clock clock, Sleep sleep)
    : hz_(hz > 0 ? hz : 0), clock_(std::move(clock)), sleep_(std::move(sleep)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!sleep_) sleep_ = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

void FramePacer::set_rate(double hz) {
    hz_ = hz > 0 ? hz : 0;
    next_ = -1;
}

void FramePacer::wait() {
    if (hz_ <= 0) return;
    const double period = 1.0 / hz_;
    const double now = clock_();
    if (next_ < 0 || now > next_ + period) {
        // First frame, or far behind: the grid starts again from this frame.
        next_ = now + period;
        return;
    }
    if (now < next_) sleep_(next_ - now);
    // At 50 Hz with a frame due at 1.00, a wait at 1.01 does not sleep and the next is due at
    // 1.02.
    next_ += period;
}

} // namespace tf::app
