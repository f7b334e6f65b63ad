// Swing and pulse: one endless ping-pong tween despite a request every frame.
#include "ui_motion/scale_effect.hpp"

#include <cmath>
#include <numbers>

#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

// Drives the effect with its two flags in different combinations and compares the object's yaw,
// scale and tween count with worked-out values at chosen frames. effect() builds a fresh object
// for each test with a target scale of 2 and a pulse leg of 0.5 s, and yaw() reads the swing back.
// The tween count matters as much as the pose, since a request on every frame must not pile up
// tweens.
class ScaleEffectTest : public EngineTest {
protected:
    // 1/64 is exact in binary, so 32 frames make exactly 0.5 s and the samples land on the ends
    // and middles of the legs.
    ScaleEffectTest() { dt = 1.0 / 64.0; }

    ScaleEffect* effect(bool rotate, bool scale) {
        auto& go = tf::GameObject::create("Glow");
        auto* e = go.add_component<ScaleEffect>();
        e->Is_Rotate = rotate;
        e->Is_Scale = scale;
        e->_val = 2;
        e->_time = 0.5f;
        return e;
    }
    // Angle about y in degrees, from the rotation itself (no Euler wrap-around).
    static float yaw(const tf::Transform& tr) {
        const tf::Vector3 f = tr.forward();
        return std::atan2(f.x, f.z) * 180 / std::numbers::pi_v<float>;
    }
};

TEST_F(ScaleEffectTest, BothFlagsOnlySwingBackAndForthWithOneTween) {
    ScaleEffect* e = effect(true, true);
    tf::GameObject& go = e->game_object();
    // seconds -> degrees about y: 60 over 2 s, linear, then back
    const struct {
        int frames;
        float degrees;
    } rows[] = {{64, 30}, {128, 60}, {192, 30}, {256, 0}, {320, 30}};
    int frame = 0;
    for (const auto& r : rows) {
        // Steps one frame at a time, so that a second tween living for a single frame would still
        // be caught.
        while (frame < r.frames) {
            step();
            ++frame;
            ASSERT_EQ(tf::tween::count(go), 1) << "frame " << frame;
        }
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_NEAR(yaw(go.transform()), r.degrees, 1e-3);
        // With both flags set the swing wins: the scale stays at one although Is_Scale is true.
        EXPECT_EQ(go.transform().local_scale(), tf::Vector3::one());
    }
}

TEST_F(ScaleEffectTest, PulseEasesOutToTheTargetScaleAndBack) {
    ScaleEffect* e = effect(false, true);
    tf::GameObject& go = e->game_object();
    // Comes to about 1.707. The way back runs the same curve in reverse, so frame 48 gives 1.707
    // again; a fresh out-sine from 2 down to 1 would give about 1.293 there.
    const float quarter = 1 + std::sin(std::numbers::pi_v<float> / 4); // out-sine at half a leg
    const struct {
        int frames;
        float scale;
    } rows[] = {{16, quarter}, {32, 2}, {48, quarter}, {64, 1}, {80, quarter}};
    int frame = 0;
    for (const auto& r : rows) {
        step(r.frames - frame);
        frame = r.frames;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_NEAR(go.transform().local_scale().x, r.scale, 1e-4);
        EXPECT_NEAR(go.transform().local_scale().z, r.scale, 1e-4);
        EXPECT_EQ(tf::tween::count(go), 1);
    }
    EXPECT_NEAR(yaw(go.transform()), 0, 1e-4);
}

TEST_F(ScaleEffectTest, NeitherFlagDoesNothing) {
    ScaleEffect* e = effect(false, false);
    step(100);
    EXPECT_EQ(tf::tween::count(e->game_object()), 0);
    EXPECT_EQ(e->transform().local_scale(), tf::Vector3::one());
    EXPECT_NEAR(yaw(e->transform()), 0, 1e-4);
}

} // namespace
