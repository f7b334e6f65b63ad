// FramePacer on a clock of its own: how long it sleeps after frames of given lengths.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_pacer.hpp"

using tf::app::FramePacer;

namespace {

// A fake clock: each frame "takes" its work time, each sleep advances the clock by what was asked.
struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;
    FramePacer pacer(double hz) {
        return FramePacer(
            hz, [this] { return now; },
            [this](double s) {
                sleeps.push_back(s);
                now += s;
            });
    }
};

TEST(FramePacer, SleepsOutTheRestOfEachFrameOnAFixedGrid) {
    FakeTime t;
    FramePacer pacer = t.pacer(50); // 20 ms frames
    // Work per frame in seconds, and the sleep expected after it (hand-worked on a 20 ms grid that
    // starts at the end of the first frame).
    struct Step {
        double work;
        double sleep;
    };
    const Step steps[] = {
        {0.005, 0},                 // first frame: the grid starts here, nothing to wait for
        {0.005, 0.015},             // due 20 ms after the first
        {0.019, 0.001}, {0.025, 0}, // late by 5 ms: no sleep, the next slot stays on the grid
        {0.005, 0.010},             // the next slot is 20 ms after the late one was due
        {0.070, 0},                 // more than a frame behind: a new grid from here
        {0.004, 0.016},
    };
    for (const Step& s : steps) {
        t.now += s.work;
        t.sleeps.clear();
        pacer.wait();
        const double slept = t.sleeps.empty() ? 0 : t.sleeps.front();
        EXPECT_NEAR(slept, s.sleep, 1e-9) << "after work " << s.work;
    }
}

TEST(FramePacer, RateZeroNeverSleeps) {
    FakeTime t;
    FramePacer pacer = t.pacer(0);
    for (int i = 0; i < 5; ++i) {
        t.now += 0.001;
        pacer.wait();
    }
    EXPECT_TRUE(t.sleeps.empty());
}

TEST(FramePacer, HoldsTheRateOverManyFrames) {
    FakeTime t;
    FramePacer pacer = t.pacer(60);
    pacer.wait();
    const double start = t.now;
    for (int i = 0; i < 600; ++i) {
        t.now += 0.002 + 0.004 * (i % 3); // uneven but short frames
        pacer.wait();
    }
    EXPECT_NEAR(t.now - start, 10.0, 1e-6); // 600 frames at 60 Hz
}

} // namespace
