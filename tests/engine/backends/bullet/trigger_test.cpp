/*
 * Checks which overlaps a physics world reports for trigger shapes and in which phase: enter, stay
 * or exit. After each step the event list is turned into short strings and compared whole, so a
 * missing, extra or reordered event fails a test. The phase depends on the step before, which is
 * why the order of moves and steps inside a test matters. Bodies are told apart by the user number
 * they are created with, and a character controller is expected to report in the same way as a
 * body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.hpp"

namespace tf {
namespace {

/// The last step's events as text, "E/S/X trigger_user:other_user", to compare against tables.
std::vector<std::string> events(const PhysicsWorld& world) {
    // The world's own order is kept and not sorted, so the comparisons below also fix the order in
    // which events are reported.
    std::vector<std::string> out;
    for (const TriggerEvent& e : world.trigger_events()) {
        const char* phase = e.phase == TriggerPhase::Enter ? "E" : e.phase == TriggerPhase::Stay ? "S" : "X";
        out.push_back(std::string(phase) + " " + std::to_string(e.trigger_user) + ":" +
                      std::to_string(e.other_user));
    }
    return out;
}
using Events = std::vector<std::string>;

// No state of its own; the world and the helpers that build shapes come from the shared fixture.
class Triggers : public test::PhysicsTest {};

TEST_F(Triggers, EnterStayExitAsABodyPassesThrough) {
    // Trigger box of half extent 1 at the origin; a kinematic ball of radius 0.5 moved along x: it
    // overlaps while |x| < 1.5.
    BodyId trigger = trigger_box({0, 0, 0}, {1, 1, 1}, BodyKind::Static, 1);
    BodyId ball = sphere({-3, 0, 0}, 0.5f, BodyKind::Kinematic, 2);
    struct Row {
        float x;
        Events expected;
    };
    // The rows build on each other, since each phase follows from the row before. From 3.0 the
    // ball jumps back to 0.5 and must enter afresh, because its earlier overlap has ended.
    const Row table[] = {
        {-3.0f, {}},       {-1.7f, {}},       {-1.2f, {"E 1:2"}}, {0.0f, {"S 1:2"}},
        {1.2f, {"S 1:2"}}, {1.7f, {"X 1:2"}}, {3.0f, {}},         {0.5f, {"E 1:2"}},
    };
    for (const Row& row : table) {
        world->set_pose(ball, {row.x, 0, 0}, Quaternion::identity());
        // One step per row: the pose change by itself reports nothing here, the events are read
        // after the step.
        world->step(0.02f);
        EXPECT_EQ(events(*world), row.expected) << "x = " << row.x;
    }
    // Looks at the last row's Enter event; the size is asserted because the next lines index the
    // list.
    ASSERT_EQ(world->trigger_events().size(), 1u);
    EXPECT_EQ(world->trigger_events()[0].trigger, trigger);
    EXPECT_EQ(world->trigger_events()[0].other, ball);
}

TEST_F(Triggers, DestroyedAndDisabledBodiesExit) {
    trigger_box({0, 0, 0}, {1, 1, 1}, BodyKind::Static, 1);
    BodyId a = sphere({0, 0, 0}, 0.5f, BodyKind::Kinematic, 2);
    BodyId b = sphere({0.5f, 0, 0}, 0.5f, BodyKind::Kinematic, 3);
    world->step(0.02f);
    // Both balls overlap the trigger and also each other, but the two balls must not produce an
    // event, as neither is a trigger.
    EXPECT_EQ(events(*world), (Events{"E 1:2", "E 1:3"}));

    world->destroy_body(a);
    world->set_enabled(b, false);
    world->step(0.02f);
    // One body is gone and the other disabled before this step, yet both exits are due and still
    // carry the user numbers 2 and 3. The number of a destroyed body therefore has to outlive the
    // body.
    EXPECT_EQ(events(*world), (Events{"X 1:2", "X 1:3"}));
    world->step(0.02f);
    // An exit is reported once; the following step must be silent.
    EXPECT_EQ(events(*world), Events{});

    world->set_enabled(b, true);
    world->step(0.02f);
    // Enabling counts as a new arrival, so the phase is Enter and not Stay.
    EXPECT_EQ(events(*world), Events{"E 1:3"});
    // A trigger that stops being one ends its overlaps too.
    world->set_trigger(world->trigger_events()[0].trigger, false);
    world->step(0.02f);
    EXPECT_EQ(events(*world), Events{"X 1:3"});
}

TEST_F(Triggers, WhichPairsReport) {
    // 1: static trigger; 2: static ball inside it (static with static: no report); 3: kinematic
    // trigger overlapping both (trigger with trigger, and kinematic trigger with static collider).
    trigger_box({0, 0, 0}, {1, 1, 1}, BodyKind::Static, 1);
    sphere({0, 0, 0}, 0.5f, BodyKind::Static, 2);
    // Spans x from 0 to 1, so it overlaps the ball, which reaches from -0.5 to 0.5, as well as the
    // large trigger.
    trigger_box({0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic, 3);
    // Parked out of reach for the first step.
    BodyId late = sphere({10, 0, 0}, 0.5f, BodyKind::Kinematic, 4);
    world->step(0.02f);
    // The two triggers report one event between them, 1:3, with no mirrored 3:1. Pair 1:2 is
    // missing because both are static.
    EXPECT_EQ(events(*world), (Events{"E 1:3", "E 3:2"}));

    world->set_pose(late, {0.5f, 0, 0}, Quaternion::identity());
    world->step(0.02f);
    // The newcomer lies in both triggers and enters each, while the old pairs go on to Stay.
    // Events are grouped by trigger, not by phase.
    EXPECT_EQ(events(*world), (Events{"S 1:3", "E 1:4", "S 3:2", "E 3:4"}));
}

TEST_F(Triggers, FallingBodyPassesThroughWithoutTouchingIt) {
    // The box reaches 0.5 up and down and the ball's radius is 0.25, so they overlap while |y| <
    // 0.75. By the fall formula that is from step 25 (y = 0.725) to step 36 (y = -0.613).
    trigger_box({0, 0, 0}, {2, 0.5f, 2}, BodyKind::Static, 1);
    BodyDesc d;
    d.shape.geometry = SphereShape{0.25f};
    d.position = {0, 2, 0};
    d.kind = BodyKind::Dynamic;
    d.user = 2;
    d.angular_damping = 0;
    BodyId ball = world->create_body(d);
    Events seen;
    for (int i = 0; i < 60; ++i) {
        world->step(0.02f);
        // Repeats of the last entry are dropped, which folds the run of Stay events into one and
        // leaves just the sequence of phases.
        for (const std::string& e : events(*world))
            if (seen.empty() || seen.back() != e) seen.push_back(e);
    }
    EXPECT_EQ(seen, (Events{"E 1:2", "S 1:2", "X 1:2"}));
    // Free fall all the way: 60 steps, y = 2 - g dt² 60·61/2.
    EXPECT_NEAR(position(ball).y, 2 - 9.81f * 0.0004f * 60 * 61 / 2, 1e-3f);
}

TEST_F(Triggers, CharacterWalksIntoATrigger) {
    box({0, -0.5f, 0}, {20, 0.5f, 20});
    trigger_box({3, 1, 0}, {1, 1, 1}, BodyKind::Static, 1);
    CharacterDesc c;
    c.user = 9;
    CharacterId player = world->create_character(c);
    Events seen;
    for (int i = 0; i < 80; ++i) {
        // The small downward part holds the character to the floor while it walks. It covers up to
        // 8 units in 80 rounds, enough to cross the trigger between x = 2 and x = 4. The move
        // comes before the step so that the step sees the new place.
        world->move_character(player, {0.1f, -0.1f, 0}, 0.02f);
        world->step(0.02f);
        for (const std::string& e : events(*world))
            if (seen.empty() || seen.back() != e) seen.push_back(e);
    }
    EXPECT_EQ(seen, (Events{"E 1:9", "S 1:9", "X 1:9"}));
}

} // namespace
} // namespace tf
