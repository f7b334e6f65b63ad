/*
 * Feeds a TimeState hand-picked frame lengths and checks the clocks it keeps: scaled game time,
 * unscaled time, real time and the fixed-step clock. A frame starts with begin_frame, which makes
 * fixed steps due; begin_fixed_step and end_fixed_step then bracket each step that is run. Each
 * test builds its own TimeState, so no time carries over from one test to another.
 */
#include "engine/core/time.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace tf {
namespace {

TEST(TimeState, DefaultsAndOneFrame) {
    TimeState t;
    EXPECT_FLOAT_EQ(t.fixed_delta_time(), 0.02f);
    EXPECT_FLOAT_EQ(t.time_scale(), 1);
    EXPECT_FLOAT_EQ(t.maximum_delta_time(), 1.0f / 3);
    EXPECT_EQ(t.frame_count(), 0);
    t.begin_frame(0.1f);
    EXPECT_FLOAT_EQ(t.time(), 0.1f);
    EXPECT_FLOAT_EQ(t.delta_time(), 0.1f);
    EXPECT_FLOAT_EQ(t.unscaled_delta_time(), 0.1f);
    EXPECT_EQ(t.frame_count(), 1);
    EXPECT_EQ(t.fixed_steps_due(), 5);
    EXPECT_EQ(t.fixed_steps_due(), 5); // asking twice does not consume
}

TEST(TimeState, TimeScaleScalesGameTimeOnly) {
    TimeState t;
    t.set_time_scale(0.5f);
    t.begin_frame(0.1f);
    EXPECT_FLOAT_EQ(t.delta_time(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaled_delta_time(), 0.1f);
    // A scale of zero freezes game time at the 0.05 s already gained, while the unscaled and real
    // clocks run on: 0.1 + 10 * 0.1 = 1.1.
    t.set_time_scale(0);
    for (int i = 0; i < 10; ++i) {
        t.begin_frame(0.1f);
        EXPECT_EQ(t.fixed_steps_due(), 0);
        EXPECT_EQ(t.delta_time(), 0);
    }
    EXPECT_FLOAT_EQ(t.time(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaled_time(), 1.1f);
    EXPECT_FLOAT_EQ(t.real_time_since_startup(), 1.1f);
    EXPECT_EQ(t.frame_count(), 11);
}

TEST(TimeState, FixedStepsAtSixtyFramesASecond) {
    TimeState t;
    std::vector<int> first;
    int total = 0;
    for (int frame = 0; frame < 60; ++frame) {
        t.begin_frame(1.0f / 60);
        if (frame < 6) first.push_back(t.fixed_steps_due());
        total += t.fixed_steps_due();
    }
    // Every 6 frames (0.1 s) hold 5 steps: 1/60, 2/60, ... cross 0.02, 0.04, ... like this.
    EXPECT_EQ(first, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(total, 50);
}

TEST(TimeState, FixedStepsAreCappedAndTheRestCarried) {
    TimeState t;
    t.begin_frame(0.3f); // 15 steps of time; 8 now, 7 carried
    EXPECT_EQ(t.fixed_steps_due(), 8);
    // A zero-length frame adds no time, so the steps due come purely from the carried backlog.
    t.begin_frame(0);
    EXPECT_EQ(t.fixed_steps_due(), 7);
    t.begin_frame(0);
    EXPECT_EQ(t.fixed_steps_due(), 0);

    t.begin_frame(5.0f); // clamped to 1/3 s
    EXPECT_FLOAT_EQ(t.unscaled_delta_time(), 1.0f / 3);
    // Real time takes the full 5 s on top of the earlier 0.3, although the frame itself was
    // clamped.
    EXPECT_FLOAT_EQ(t.real_time_since_startup(), 5.3f);
    EXPECT_EQ(t.fixed_steps_due(), 8);
    t.begin_frame(0);
    EXPECT_EQ(t.fixed_steps_due(), 8); // the backlog is one capped frame at most
    t.begin_frame(0);
    EXPECT_EQ(t.fixed_steps_due(), 0);
}

TEST(TimeState, FixedStepReadsFixedDelta) {
    TimeState t;
    t.begin_frame(0.05f);
    ASSERT_EQ(t.fixed_steps_due(), 2);
    for (int i = 1; i <= 2; ++i) {
        t.begin_fixed_step();
        EXPECT_TRUE(t.in_fixed_step());
        EXPECT_FLOAT_EQ(t.delta_time(), 0.02f);
        // Inside a step time() follows the fixed clock, 0.02 then 0.04; after the last step it
        // reads the frame's 0.05 again.
        EXPECT_FLOAT_EQ(t.time(), 0.02f * i);
        t.end_fixed_step();
    }
    EXPECT_FALSE(t.in_fixed_step());
    EXPECT_FLOAT_EQ(t.delta_time(), 0.05f);
    EXPECT_FLOAT_EQ(t.time(), 0.05f);
}

TEST(TimeState, BadValuesAreReportedAndMadeSafe) {
    test::ExpectBadData expected;
    TimeState t;
    t.set_time_scale(-2);
    EXPECT_EQ(t.time_scale(), 0);
    t.set_fixed_delta_time(0);
    EXPECT_FLOAT_EQ(t.fixed_delta_time(), 0.02f);
    // Game time must run again here, or a zero delta below would prove nothing about the negative
    // frame.
    t.set_time_scale(1);
    t.begin_frame(-1);
    EXPECT_EQ(t.delta_time(), 0);
    EXPECT_EQ(t.frame_count(), 1);
    EXPECT_EQ(expected.reports().size(), 3u);
    EXPECT_TRUE(expected.any_contains("time scale"));
    EXPECT_TRUE(expected.any_contains("frame time"));
}

TEST(TimeState, LevelLoadRestartsItsClock) {
    TimeState t;
    t.begin_frame(0.25f);
    t.mark_level_load();
    // Game time goes on to 0.25 + 0.1, while the level clock counts only from the mark.
    t.begin_frame(0.1f);
    EXPECT_FLOAT_EQ(t.time_since_level_load(), 0.1f);
    EXPECT_FLOAT_EQ(t.time(), 0.35f);
}

} // namespace
} // namespace tf
