// Input: per-frame key, mouse and touch state from the scripted source, virtual axes and buttons.
#include "engine/input/input.hpp"

#include "support/engine_fixture.hpp"

using namespace tf;
using tf::test::EngineTest;
using tf::test::ExpectBadData;

namespace {

// Tests queue device events on src, then call step() to run a frame, and only then read the result
// from in. The order of the two members matters, as src is initialised from in.
class InputTest : public EngineTest {
protected:
    Input& in = input(*engine);
    SyntheticInput& src = in.synthetic();
};

// Expected key state for one frame. The field order is relied on by the brace lists in the tests.
struct KeyFrame {
    bool held, down, up;
};

// Checks all three flags together, so a stray down or up edge is caught even where a test cares
// mainly about held.
void expect_key(const Input& in, const char* key, KeyFrame want) {
    EXPECT_EQ(in.get_key(key), want.held) << key;
    EXPECT_EQ(in.get_key_down(key), want.down) << key;
    EXPECT_EQ(in.get_key_up(key), want.up) << key;
}

} // namespace

TEST_F(InputTest, DownAndUpLastExactlyOneFrame) {
    src.press_key("space");
    step();
    expect_key(in, "space", {true, true, false});
    EXPECT_TRUE(in.get_button_down("Jump"));
    step();
    expect_key(in, "space", {true, false, false});
    EXPECT_TRUE(in.get_button("Jump"));
    EXPECT_FALSE(in.get_button_down("Jump"));
    src.release_key("space");
    step();
    // The release frame already reads as not held; up is the only flag set.
    expect_key(in, "space", {false, false, true});
    EXPECT_TRUE(in.get_button_up("Jump"));
    step();
    expect_key(in, "space", {false, false, false});
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwoInOrder) {
    // escape tapped, then "a" pressed: "a" waits behind the release of escape.
    src.tap_key("escape");
    src.press_key("a");
    // Only the press of escape gets through: its release may not share the frame, and later events
    // may not overtake that release.
    step();
    expect_key(in, "escape", {true, true, false});
    expect_key(in, "a", {false, false, false});
    // The release of escape and the press of "a" concern different keys, so one frame can take
    // both.
    step();
    expect_key(in, "escape", {false, false, true});
    expect_key(in, "a", {true, true, false});
    step();
    expect_key(in, "escape", {false, false, false});
    expect_key(in, "a", {true, false, false});
}

TEST_F(InputTest, VirtualButtonsFollowTheirKeysAndMouseButtons) {
    struct Case {
        const char* key;
        const char* button;
    };
    const Case cases[] = {{"left ctrl", "Fire1"}, {"mouse 0", "Fire1"},    {"left alt", "Fire2"},
                          {"mouse 1", "Fire2"},   {"left shift", "Fire3"}, {"mouse 2", "Fire3"},
                          {"space", "Jump"},      {"return", "Submit"},    {"escape", "Cancel"}};
    // Each case releases its key before the next begins, so two cases sharing a button, such as
    // "left ctrl" and "mouse 0" on Fire1, each start from rest and get their own down edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        src.press_key(c.key);
        step();
        EXPECT_TRUE(in.get_button_down(c.button));
        EXPECT_TRUE(in.get_key(c.key));
        src.release_key(c.key);
        step();
        EXPECT_TRUE(in.get_button_up(c.button));
        EXPECT_FALSE(in.get_button(c.button));
    }
}

TEST_F(InputTest, HorizontalAxisSmoothsSnapsAndFallsBack) {
    // dt = 1/60 and 3 units/s: each frame moves 0.05. Worked by hand.
    struct Frame {
        const char* press;
        const char* release;
        float axis;
        float raw;
    };
    std::vector<Frame> frames{{"d", nullptr, 0.05f, 1}};
    for (int k = 2; k <= 10; ++k)
        frames.push_back({nullptr, nullptr, 0.05f * k, 1});
    // After ten frames the axis stands at 0.5. Snapping drops that to 0 and the same frame then
    // moves 0.05 the other way, while the raw value jumps straight to -1.
    frames.push_back({"a", "d", -0.05f, -1}); // reversing snaps to 0 first
    frames.push_back({nullptr, nullptr, -0.10f, -1});
    frames.push_back({nullptr, "a", -0.05f, 0}); // gravity back to rest
    frames.push_back({nullptr, nullptr, 0, 0});
    // One more idle frame shows that the axis stays at rest and does not swing past 0.
    frames.push_back({nullptr, nullptr, 0, 0});
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        if (frames[i].release) src.release_key(frames[i].release);
        if (frames[i].press) src.press_key(frames[i].press);
        step();
        EXPECT_NEAR(in.get_axis("Horizontal"), frames[i].axis, 1e-5f);
        EXPECT_EQ(in.get_axis_raw("Horizontal"), frames[i].raw);
    }
}

TEST_F(InputTest, AxesSaturateUseBothKeySetsAndIgnoreTimeScale) {
    // Game time stands still from here on, so the axis can only move if it runs on unscaled time.
    engine->time().set_time_scale(0);
    src.press_key("up");
    // Thirty frames of 0.05 would add up to 1.5; the axis must stop at 1.
    step(30);
    EXPECT_FLOAT_EQ(in.get_axis("Vertical"), 1);
    src.press_key("s"); // both directions held cancel out: back toward 0
    // Four frames back at 0.05 each: 1 - 0.2 = 0.8.
    step(4);
    EXPECT_NEAR(in.get_axis("Vertical"), 0.8f, 1e-5f);
    EXPECT_EQ(in.get_axis_raw("Vertical"), 0);
}

TEST_F(InputTest, MouseAxesArePixelMovementTimesATenth) {
    // A first move in a frame of its own gives the pointer a known starting point, so the next
    // frame measures 30 and -20 pixels.
    src.move_mouse({100, 100});
    step();
    src.move_mouse({130, 80});
    src.scroll({0, 2});
    step();
    EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(in.get_axis("Mouse Y"), -2);
    EXPECT_FLOAT_EQ(in.get_axis_raw("Mouse X"), 3);
    EXPECT_FLOAT_EQ(in.get_axis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(in.mouse_position(), Vector3(130, 80, 0));
    // With no new events the mouse axes drop to 0 at once; unlike the key axes they do not glide
    // back.
    step();
    EXPECT_EQ(in.get_axis("Mouse X"), 0);
    EXPECT_EQ(in.get_axis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, MouseButtonsDownUpAndHeld) {
    src.move_mouse({10, 20});
    src.mouse_button_down(1);
    step();
    EXPECT_TRUE(in.get_mouse_button_down(1));
    EXPECT_TRUE(in.get_mouse_button(1));
    EXPECT_FALSE(in.get_mouse_button(0));
    src.mouse_button_up(1);
    step();
    EXPECT_TRUE(in.get_mouse_button_up(1));
    EXPECT_FALSE(in.get_mouse_button(1));
    EXPECT_FALSE(in.get_mouse_button(7)); // out of range reads as released
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    struct Frame {
        // Queues this frame's touch events; it runs just before the step that delivers them.
        std::function<void()> act;
        int count;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    const Frame frames[] = {
        {[&] {
             src.touch_begin(3, {100, 100});
         },
         1,
         TouchPhase::Began,
         {100, 100},
         {0, 0}},
        {[] {}, 1, TouchPhase::Stationary, {100, 100}, {0, 0}},
        {[&] {
             src.touch_move(3, {130, 90});
         },
         1,
         TouchPhase::Moved,
         {130, 90},
         {30, -10}},
        {[&] {
             // Two moves in one frame fold into one: the delta runs from last frame's (130, 90) to
             // the final (140, 95).
             src.touch_move(3, {135, 90});
             src.touch_move(3, {140, 95});
         },
         1,
         TouchPhase::Moved,
         {140, 95},
         {10, 5}},
        {[] {}, 1, TouchPhase::Stationary, {140, 95}, {0, 0}},
        {[&] {
             // The end brings its own position, so the last 10 pixels still show up in the delta
             // of the Ended frame.
             src.touch_end(3, {150, 95});
         },
         1,
         TouchPhase::Ended,
         {150, 95},
         {10, 0}},
        {[] {}, 0, TouchPhase::Ended, {}, {}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(++n));
        f.act();
        step();
        ASSERT_EQ(in.touch_count(), f.count);
        // The frame after Ended has no touch left to read, so the phase in that row is not
        // compared.
        if (f.count == 0) continue;
        const Touch& t = in.get_touch(0);
        EXPECT_EQ(t.finger_id, 3);
        EXPECT_EQ(t.phase, f.phase);
        EXPECT_EQ(t.position, f.position);
        EXPECT_EQ(t.delta_position, f.delta);
    }
}

TEST_F(InputTest, ATouchThatBeginsAndEndsInOneFrameIsSeenBeginning) {
    src.touch_begin(0, {10, 10});
    src.touch_move(0, {20, 10});
    // Given no position, the end keeps the one from the last move, (20, 10).
    src.touch_end(0);
    step();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.get_touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.get_touch(0).position, Vector2(10, 10));
    step(); // the move and the end wait for the next frame, where they fold into one end
    EXPECT_EQ(in.get_touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.get_touch(0).position, Vector2(20, 10));
    EXPECT_EQ(in.get_touch(0).delta_position, Vector2(10, 0));
    step();
    EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(InputTest, MultiTouchOffSeesOnlyTheFirstFinger) {
    src.touch_begin(0, {10, 10});
    src.touch_begin(1, {50, 50});
    step();
    EXPECT_EQ(in.touch_count(), 2);
    src.touch_end(0);
    src.touch_end(1);
    // One frame to report the fingers as ended and one for them to leave the list, so the next
    // part starts empty.
    step(2);

    in.set_multi_touch_enabled(false);
    src.touch_begin(0, {10, 10});
    step();
    src.touch_begin(1, {50, 50});
    step();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.get_touch(0).finger_id, 0);
    src.touch_end(0);
    step(2);
    // Finger 1 is still down from before, and must not take over merely because finger 0 has gone.
    src.touch_move(1, {60, 60}); // the ignored finger stays ignored until it lifts
    step();
    EXPECT_EQ(in.touch_count(), 0);
    // Lifting ends the ignoring, so a new touch with the same id counts as the first finger again.
    src.touch_end(1);
    src.touch_begin(1, {70, 70});
    step(2);
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.get_touch(0).finger_id, 1);
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
    // Taps at a point and returns the count seen in the frame the touch begins. The second step
    // lets the tap's end through before the next tap is queued.
    auto tap_at = [&](Vector2 p) {
        src.tap(p);
        step();
        int count = in.get_touch(0).tap_count;
        step();
        return count;
    };
    EXPECT_EQ(tap_at({100, 100}), 1);
    EXPECT_EQ(tap_at({110, 100}), 2); // 2 frames later, 10 px away
    EXPECT_EQ(tap_at({110, 105}), 3);
    EXPECT_EQ(tap_at({300, 300}), 1); // far away
    // The place stays the same here, so only the wait can reset the count.
    run_for(0.5);
    EXPECT_EQ(tap_at({300, 300}), 1); // too late
}

TEST_F(InputTest, FirstTouchStandsInForTheMouse) {
    src.touch_begin(0, {200, 150});
    step();
    EXPECT_TRUE(in.get_mouse_button_down(0));
    EXPECT_TRUE(in.get_button_down("Fire1"));
    EXPECT_EQ(in.mouse_position(), Vector3(200, 150, 0));
    EXPECT_EQ(in.get_axis("Mouse X"), 0); // landing is not movement
    EXPECT_TRUE(in.primary_pointer().is_touch);
    src.touch_move(0, {220, 150});
    step();
    EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 2);
    src.touch_end(0);
    step();
    EXPECT_TRUE(in.get_mouse_button_up(0));
    // The press position stays where the finger landed, even though it lifted at (220, 150).
    EXPECT_EQ(in.primary_pointer().press_position, Vector2(200, 150));
    EXPECT_FALSE(in.device_mouse().up[0]); // the device itself never moved

    // With simulation off a touch no longer counts as a mouse button, but the primary pointer
    // still follows it. The step after this clears the ended touch first.
    in.set_simulate_mouse_with_touches(false);
    step();
    src.touch_begin(0, {10, 10});
    step();
    EXPECT_FALSE(in.get_mouse_button(0));
    EXPECT_TRUE(in.primary_pointer().down);
}

TEST_F(InputTest, ScreenSizeDefaultsAndChanges) {
    EXPECT_EQ(in.screen_width(), 1280);
    EXPECT_EQ(in.screen_height(), 720);
    // The new size is queued like other device events and read after the next step.
    src.resize(1920, 1080);
    step();
    EXPECT_EQ(in.screen_width(), 1920);
    EXPECT_EQ(in.screen_height(), 1080);
    ExpectBadData bad;
    // A zero width is refused and reported, and the previous width stays in force.
    in.set_screen_size(0, 600);
    EXPECT_EQ(in.screen_width(), 1920);
    EXPECT_EQ(bad.reports().size(), 1u);
}

TEST_F(InputTest, BadNamesAndImpossibleRequestsAreReported) {
    ExpectBadData bad;
    EXPECT_FALSE(in.get_key("hyperspace"));
    EXPECT_FALSE(in.get_key_down("hyperspace")); // once per name
    EXPECT_EQ(in.get_axis("Warp"), 0);
    EXPECT_FALSE(in.get_button("Warp"));
    // Four lookups but two reports: both key queries share one name, and so do the axis and the
    // button.
    EXPECT_EQ(bad.reports().size(), 2u);
    EXPECT_FALSE(src.press_key("hyperspace"));
    EXPECT_FALSE(src.release_key("a"));
    EXPECT_FALSE(src.touch_move(9, {1, 1}));
    EXPECT_FALSE(src.touch_end(9));
    EXPECT_FALSE(src.mouse_button_up(0));
    // With no touches the index is out of range, and a placeholder with finger id -1 comes back.
    EXPECT_EQ(in.get_touch(0).finger_id, -1);
    // Six more reports: the five refused source calls and the touch lookup. The source reports
    // "hyperspace" again although the lookups already had.
    EXPECT_EQ(bad.reports().size(), 8u);
    // A frame has to pass to show that none of the refused requests was queued after all.
    step();
    EXPECT_FALSE(in.any_key());
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    for (const char* name :
         {"a", "z", "0", "space", "escape", "left", "left ctrl", "f12", "[5]", "mouse 0"}) {
        auto code = key_code(name);
        // The result is dereferenced next, so an unknown name must stop the test here.
        ASSERT_TRUE(code) << name;
        EXPECT_EQ(key_name(*code), name);
    }
    EXPECT_EQ(mouse_button_of(*key_code("mouse 2")), 2);
    // Keys that are not mouse buttons map to -1.
    EXPECT_EQ(mouse_button_of(*key_code("space")), -1);
    // Key names are case-sensitive.
    EXPECT_FALSE(key_code("Space"));
}
