// The headless device's clocks: how long a voice plays, looping, stop/pause/resume, clamping.

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/backends/null/null_audio_device.hpp"

namespace tf {
namespace {

// Runs a NullAudioDevice purely through update(seconds), so time passes only when a test says so
// and nothing sleeps. The fixture tests start from a fresh device with one voice holding a
// one-second clip; the parameterized suites and the plain tests build their own device and voice.
// The finite positive steps are multiples of 0.125 s, which binary floating point holds exactly,
// so positions can be compared tightly and a clip can end exactly on a step.
constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();

// A silent clip of `seconds` at 1000 Hz, so lengths are exact.
std::shared_ptr<AudioClip> silent_clip(double seconds, int channels = 1) {
    // Rounding rather than truncating keeps a product that lands just below a whole number from
    // losing a frame. `seconds` must not be negative, because the result is converted to an
    // unsigned size.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * 1000.0));
    // The vector holds frames times channels, so the channel count does not change the duration:
    // 2.0 s in stereo is 2000 frames and 4000 samples.
    return make_clip("silence", 1000, channels, std::vector<float>(frames * channels, 0.0f));
}

class NullVoice : public ::testing::Test {
protected:
    NullAudioDevice device;
    // The initializer uses `device`, so `device` has to stay declared above this member.
    VoiceId voice = device.create_voice();
    std::shared_ptr<AudioClip> one_second = silent_clip(1.0);

    void SetUp() override { device.set_clip(voice, one_second); }
};

// One run to the end of a clip. The step count must come out whole and at least 1, because the
// test expects the voice to stop exactly on that step.
struct RunCase {
    double clip_seconds;
    float pitch;
    int stop_step; // the 0.25 s step after which the voice has stopped: clip length / pitch / 0.25
};

class NullVoiceRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(NullVoiceRun, PlaysForClipLengthOverPitchThenStopsAndRewinds) {
    const RunCase c = GetParam();
    NullAudioDevice device;
    VoiceId voice = device.create_voice();
    device.set_clip(voice, silent_clip(c.clip_seconds));
    device.set_pitch(voice, c.pitch);
    device.play(voice);
    ASSERT_TRUE(device.is_playing(voice));
    // Ends one step short of stop_step, so the voice must still be playing after every step in
    // here. With stop_step 1 the body never runs.
    for (int step = 1; step < c.stop_step; ++step) {
        device.update(0.25);
        ASSERT_TRUE(device.is_playing(voice)) << "step " << step;
        // The position is measured in clip time, not elapsed time: at pitch 0.5, step 3 is 0.75 s
        // elapsed but 0.375 s into the clip.
        EXPECT_DOUBLE_EQ(device.playback_time(voice), step * 0.25 * c.pitch) << "step " << step;
    }
    // This step lands exactly on the clip's end, for example 8 * 0.25 * 0.5 = 1.0, so reaching the
    // end must already count as finished.
    device.update(0.25);
    EXPECT_FALSE(device.is_playing(voice));
    EXPECT_FALSE(device.is_paused(voice));
    // A finished voice reads as the start of the clip, not as its length.
    EXPECT_EQ(device.playback_time(voice), 0.0);
}

// RunCase{0.5, 0.25f, 8} plays half a second at quarter speed, which takes 2 s or 8 steps.
// RunCase{1.0, 4.0f, 1} uses up the whole clip in a single step.
INSTANTIATE_TEST_SUITE_P(Pitches, NullVoiceRun,
                         ::testing::Values(RunCase{1.0, 1.0f, 4}, RunCase{1.0, 2.0f, 2},
                                           RunCase{1.0, 0.5f, 8}, RunCase{1.0, 4.0f, 1},
                                           RunCase{0.5, 0.25f, 8}, RunCase{2.0, 1.0f, 8}));

TEST_F(NullVoice, LoopingWrapsTimeAndKeepsPlaying) {
    device.set_loop(voice, true);
    device.play(voice);
    for (int i = 0; i < 5; ++i)
        device.update(0.25); // 1.25 s
    EXPECT_TRUE(device.is_playing(voice));
    // 1.25 s into a looping one-second clip leaves 0.25: the overshoot is carried over the wrap
    // instead of being dropped.
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.25);

    device.set_pitch(voice, 2.0f);
    device.update(0.5);  // 0.25 + 1.0 -> wraps to 0.25
    device.update(0.25); // 0.75
    device.update(0.25); // 1.25 -> 0.25
    EXPECT_TRUE(device.is_playing(voice));
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.25);

    // Turning the loop off lets the voice finish at the next end of the clip.
    device.set_loop(voice, false);
    // Pitch is still 2, so each step covers 0.5 s of clip: 0.25 becomes 0.75, and the following
    // step passes 1.0 and stops.
    device.update(0.25);
    EXPECT_TRUE(device.is_playing(voice));
    device.update(0.25);
    EXPECT_FALSE(device.is_playing(voice));
}

TEST_F(NullVoice, PauseKeepsTimeAndPlayResumes) {
    device.play(voice);
    device.update(0.25);
    device.pause(voice);
    EXPECT_FALSE(device.is_playing(voice));
    EXPECT_TRUE(device.is_paused(voice));
    device.update(0.5); // a paused clock stands still
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.25);

    // On a paused voice play continues from the held position, so 0.25 + 0.5 gives 0.75; on a
    // voice that is already playing it restarts from zero.
    device.play(voice);
    EXPECT_TRUE(device.is_playing(voice));
    device.update(0.5);
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.75);

    device.pause(voice);
    device.stop(voice); // stop also rewinds a paused voice
    EXPECT_FALSE(device.is_paused(voice));
    EXPECT_EQ(device.playback_time(voice), 0.0);
}

TEST_F(NullVoice, PauseOfAStoppedVoiceDoesNothing) {
    device.pause(voice);
    EXPECT_FALSE(device.is_paused(voice));
    // The ignored pause must leave no trace: the next play starts at zero and advances normally.
    device.play(voice);
    device.update(0.25);
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.25);
}

TEST_F(NullVoice, StopRewindsAndPlayRestartsAPlayingVoice) {
    device.play(voice);
    device.update(0.5);
    device.play(voice); // restart
    EXPECT_TRUE(device.is_playing(voice));
    EXPECT_EQ(device.playback_time(voice), 0.0);
    device.update(0.25);
    device.stop(voice);
    EXPECT_FALSE(device.is_playing(voice));
    EXPECT_EQ(device.playback_time(voice), 0.0);
    // Time passing must not move the clock of a stopped voice.
    device.update(0.25);
    EXPECT_EQ(device.playback_time(voice), 0.0);
}

TEST_F(NullVoice, StoppedVoiceStartsAtTheTimeItWasGiven) {
    device.set_time(voice, 0.5);
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.5);
    device.play(voice);
    device.update(0.25);
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.75);
    // 0.75 + 0.25 reaches the end exactly, so a start in the middle shortens the run by the part
    // skipped.
    device.update(0.25);
    EXPECT_FALSE(device.is_playing(voice));

    device.play(voice);
    device.update(0.25);
    device.play_from(voice, 0.5); // jumps while playing
    EXPECT_TRUE(device.is_playing(voice));
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.5);
    device.set_time(voice, 0.875); // and while playing
    // 0.875 + 0.125 is exactly 1.0, which ends the voice and shows that the new time took effect.
    device.update(0.125);
    EXPECT_FALSE(device.is_playing(voice));
}

TEST_F(NullVoice, ChangingTheClipStopsAndRewinds) {
    device.play(voice);
    device.update(0.25);
    device.set_clip(voice, one_second); // the same clip: nothing changes
    EXPECT_TRUE(device.is_playing(voice));
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.25);

    // A separate clip object with another length and channel count, so the device must treat it as
    // a change.
    auto other = silent_clip(2.0, 2);
    device.set_clip(voice, other);
    EXPECT_EQ(device.clip(voice), other);
    EXPECT_FALSE(device.is_playing(voice));
    EXPECT_EQ(device.playback_time(voice), 0.0);
}

TEST(NullVoiceNoClip, PlayWithoutAClipOrWithAnEmptyClipDoesNothing) {
    NullAudioDevice device;
    VoiceId voice = device.create_voice();
    device.play(voice);
    device.update(0.25);
    EXPECT_FALSE(device.is_playing(voice));
    // Without a clip there is no length to seek within, so the requested 0.5 reads back as 0.
    device.set_time(voice, 0.5);
    EXPECT_EQ(device.playback_time(voice), 0.0);

    // A clip object with no samples is a separate case from a null clip, and must not start
    // either.
    device.set_clip(voice, make_clip("empty", 1000, 1, {}));
    device.play(voice);
    EXPECT_FALSE(device.is_playing(voice));

    device.set_clip(voice, silent_clip(1.0));
    device.play(voice);
    device.set_clip(voice, nullptr); // dropping the clip of a playing voice stops it
    EXPECT_FALSE(device.is_playing(voice));
    device.update(0.25);
}

// A single input goes to voice volume, pitch and listener volume. Both volumes are expected to
// stay within 0 to 1, and pitch within 0.01 to 10.
struct ClampCase {
    float in;
    float volume;
    float pitch;
};

class NullVoiceClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(NullVoiceClamp, VolumeAndPitchAreClamped) {
    const ClampCase c = GetParam();
    NullAudioDevice device;
    VoiceId voice = device.create_voice();
    device.set_volume(voice, c.in);
    device.set_pitch(voice, c.in);
    device.set_listener_volume(c.in);
    EXPECT_FLOAT_EQ(device.volume(voice), c.volume);
    EXPECT_FLOAT_EQ(device.pitch(voice), c.pitch);
    EXPECT_FLOAT_EQ(device.listener_volume(), c.volume);
}

// 50 becomes volume 1 and pitch 10. NaN must land on the lower bound, which a plain std::clamp
// would not do, because comparisons with NaN are false and it would pass through.
INSTANTIATE_TEST_SUITE_P(Values, NullVoiceClamp,
                         ::testing::Values(ClampCase{-1.0f, 0.0f, 0.01f}, ClampCase{0.0f, 0.0f, 0.01f},
                                           ClampCase{0.005f, 0.005f, 0.01f}, ClampCase{0.5f, 0.5f, 0.5f},
                                           ClampCase{1.0f, 1.0f, 1.0f}, ClampCase{1.5f, 1.0f, 1.5f},
                                           ClampCase{50.0f, 1.0f, 10.0f}, ClampCase{nan_f, 0.0f, 0.01f}));

TEST_F(NullVoice, TimeIsClampedToTheClip) {
    device.set_time(voice, -1.0);
    EXPECT_EQ(device.playback_time(voice), 0.0);
    // The clip's end is itself a valid position for a stopped voice, so 3.0 becomes 1.0 and not 0.
    device.set_time(voice, 3.0);
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 1.0);
    device.set_time(voice, std::nan(""));
    EXPECT_EQ(device.playback_time(voice), 0.0);
}

TEST_F(NullVoice, BadFrameTimesAreIgnored) {
    device.play(voice);
    // If applied, a negative step would run the clock backwards, NaN would spoil the position for
    // good, and infinity would finish the clip at once.
    device.update(-1.0);
    device.update(std::nan(""));
    device.update(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(device.is_playing(voice));
    EXPECT_EQ(device.playback_time(voice), 0.0);
}

TEST(NullDevice, DefaultsAndUnknownVoices) {
    NullAudioDevice device;
    EXPECT_TRUE(device.is_null());
    EXPECT_FLOAT_EQ(device.listener_volume(), 1.0f);

    VoiceId a = device.create_voice();
    VoiceId b = device.create_voice();
    EXPECT_NE(a, no_voice);
    EXPECT_NE(a, b);
    EXPECT_EQ(device.voice_count(), 2u);
    EXPECT_FLOAT_EQ(device.volume(a), 1.0f);
    EXPECT_FLOAT_EQ(device.pitch(a), 1.0f);
    EXPECT_FALSE(device.loop(a));
    EXPECT_EQ(device.clip(a), nullptr);

    // Voices are independent.
    device.set_clip(a, silent_clip(1.0));
    device.set_clip(b, silent_clip(1.0));
    device.set_volume(a, 0.25f);
    device.play(a);
    EXPECT_FALSE(device.is_playing(b));
    EXPECT_FLOAT_EQ(device.volume(b), 1.0f);

    device.destroy_voice(a);
    EXPECT_EQ(device.voice_count(), 1u);
    // Voice `a` is already destroyed here, so a handle kept by old code cannot come to mean a
    // newer voice.
    EXPECT_NE(device.create_voice(), a); // handles are not reused

    // Covers a destroyed handle, the reserved no_voice value and a number that was never handed
    // out. Setters must be ignored and getters must give defaults, so volume reads 1.0 even right
    // after 0.5 was set.
    for (VoiceId gone : {a, no_voice, VoiceId{9999}}) {
        device.set_clip(gone, silent_clip(1.0));
        device.play(gone);
        device.set_volume(gone, 0.5f);
        device.destroy_voice(gone);
        EXPECT_FALSE(device.is_playing(gone));
        EXPECT_EQ(device.clip(gone), nullptr);
        EXPECT_FLOAT_EQ(device.volume(gone), 1.0f);
        EXPECT_EQ(device.playback_time(gone), 0.0);
    }
}

TEST(NullDevice, ListenerVolumeDoesNotChangeTheClocks) {
    NullAudioDevice device;
    VoiceId voice = device.create_voice();
    device.set_clip(voice, silent_clip(1.0));
    // Muting must not pause: the voice still advances to 0.5.
    device.set_listener_volume(0.0f);
    device.play(voice);
    device.update(0.5);
    EXPECT_TRUE(device.is_playing(voice));
    EXPECT_DOUBLE_EQ(device.playback_time(voice), 0.5);
}

} // namespace
} // namespace tf
