// Legacy clip animation (gun rigs): play, is playing, stop at the end, speed, time, wrap modes.
#include "support/engine_fixture.hpp"

#include "engine/anim/legacy_animation.hpp"

using namespace tf;
using tf::test::EngineTest;

namespace {

// The loop flag is left alone because this component is told how to wrap when the clip is added.
Clip clip(const char* name, float length) {
    Clip c;
    c.name = name;
    c.length = length;
    return c;
}

} // namespace

// Builds a gun with one clip for each way of ending: Fire and Reload take the default and stop at
// their length, Idle loops, and Aim holds its end. Each test starts with nothing playing.
class LegacyAnimationTest : public EngineTest {
protected:
    LegacyAnimationTest() {
        dt = 0.125;
        gun = GameObject::create("gun").add_component<LegacyAnimation>();
        gun->add_clip(clip("Fire", 0.5f));
        gun->add_clip(clip("Reload", 2));
        gun->add_clip(clip("Idle", 1), WrapMode::Loop);
        gun->add_clip(clip("Aim", 0.25f), WrapMode::ClampForever);
    }
    // Belongs to the scene object made in the constructor; the fixture never frees it.
    LegacyAnimation* gun = nullptr;
};

TEST_F(LegacyAnimationTest, OnceClipStopsAtItsLength) {
    EXPECT_FALSE(gun->is_playing());
    ASSERT_TRUE(gun->play("Fire"));
    EXPECT_TRUE(gun->is_playing("Fire"));
    step(3);
    EXPECT_TRUE(gun->is_playing());
    EXPECT_FLOAT_EQ(gun->time("Fire"), 0.375f);
    // The fourth frame brings the time to exactly 0.5, and reaching the length already counts as
    // the end. The clip stops and its time goes back to 0.
    step(); // reaches 0.5
    EXPECT_FALSE(gun->is_playing());
    EXPECT_FLOAT_EQ(gun->time("Fire"), 0) << "rewound";
    EXPECT_FLOAT_EQ(gun->clip_length("Fire"), 0.5f);
}

TEST_F(LegacyAnimationTest, SpeedAndStartTime) {
    // The arguments after the name are speed and start time in seconds. At speed 2 each frame adds
    // 0.25 s, so two frames use up the clip.
    gun->play("Fire", 2, 0);
    step(); // 0.25 of 0.5
    EXPECT_TRUE(gun->is_playing("Fire"));
    step();
    EXPECT_FALSE(gun->is_playing("Fire"));

    gun->play("Reload", 1, 0.5f);
    step(2);
    EXPECT_FLOAT_EQ(gun->time("Reload"), 0.75f);
    EXPECT_FLOAT_EQ(gun->normalized_time("Reload"), 0.375f);
    // A new speed counts from here on and leaves the time already played alone: 0.75 + 2 x 0.125 x
    // 0.5 = 0.875.
    gun->set_speed("Reload", 0.5f);
    step(2);
    EXPECT_FLOAT_EQ(gun->time("Reload"), 0.875f);
}

TEST_F(LegacyAnimationTest, PlayStopsOthersAndDoesNotRewindTheSameClip) {
    gun->play("Reload");
    step(2);
    // Playing a clip that is already running is a no-op for its time. Playing a different one
    // stops it.
    gun->play("Reload");
    EXPECT_FLOAT_EQ(gun->time("Reload"), 0.25f);
    gun->play("Fire");
    EXPECT_FALSE(gun->is_playing("Reload"));
    EXPECT_TRUE(gun->is_playing("Fire"));
    gun->stop();
    EXPECT_FALSE(gun->is_playing());
}

TEST_F(LegacyAnimationTest, LoopAndClampForeverKeepPlaying) {
    gun->play("Idle");
    // Ten frames are 1.25 s, past the end of Idle and five times the length of Aim. Aim goes on
    // counting as playing until it is stopped.
    step(10);
    EXPECT_TRUE(gun->is_playing("Idle"));
    gun->play("Aim");
    step(10);
    EXPECT_TRUE(gun->is_playing("Aim"));
    gun->stop("Aim");
    EXPECT_FALSE(gun->is_playing());
}

TEST_F(LegacyAnimationTest, TimeScaleZeroHoldsTheClip) {
    gun->play("Fire");
    step();
    engine->time().set_time_scale(0);
    step(10);
    EXPECT_TRUE(gun->is_playing("Fire"));
    EXPECT_FLOAT_EQ(gun->time("Fire"), 0.125f);
}

TEST_F(LegacyAnimationTest, TracksPoseChildren) {
    Clip recoil = clip("Recoil", 0.5f);
    Track slide;
    slide.path = "slide";
    slide.position = {{0, {0, 0, 0}}, {0.5f, {0, 0, -1}}};
    recoil.tracks.push_back(slide);
    gun->add_clip(recoil);
    GameObject& part = GameObject::create("slide", &gun->transform());
    gun->play("Recoil");
    // A quarter of the half-second clip, so a quarter of the way to z = -1.
    step();
    EXPECT_EQ(part.transform().local_position(), Vector3(0, 0, -0.25f));
    step(3); // ends on its last pose
    EXPECT_FALSE(gun->is_playing());
    EXPECT_EQ(part.transform().local_position(), Vector3(0, 0, -1));
    // Rewinding the time does not rewind the pose. A finished clip no longer writes to the part,
    // so it stays where the last frame put it.
    step(3);
    EXPECT_EQ(part.transform().local_position(), Vector3(0, 0, -1));
}

TEST_F(LegacyAnimationTest, UnknownClipIsReportedOnce) {
    tf::test::ExpectBadData expect;
    EXPECT_FALSE(gun->play("Jam"));
    EXPECT_FALSE(gun->play("Jam"));
    // An unknown name has length 0, and asking for it adds no further report.
    EXPECT_EQ(gun->clip_length("Jam"), 0);
    EXPECT_EQ(expect.reports().size(), 1u);
    EXPECT_FALSE(gun->is_playing("Jam"));
}
