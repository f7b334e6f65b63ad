// AudioSource on the null device: plays for its clip's length at its pitch, stops when disabled.
#include "support/engine_fixture.hpp"

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_synth.hpp"

using namespace tf;

// Makes sources on a device that keeps time without real sound, so the tests can count frames.
class AudioSourceTest : public tf::test::EngineTest {
protected:
    AudioSource& source(float seconds, bool play_on_awake = false) {
        // Components made between these two calls wake up at the end of the build. That leaves
        // time to set play_on_awake and the clip, which a source must have before it wakes to
        // start by itself.
        engine->begin_build();
        auto& go = GameObject::create("src");
        auto* s = go.add_component<AudioSource>();
        s->play_on_awake = play_on_awake;
        s->set_clip(synth_tone("tone", 440, seconds, 8000));
        engine->end_build();
        return *s;
    }
};

TEST_F(AudioSourceTest, PlaysForItsClipLengthAtItsPitch) {
    dt = 0.1;
    struct Case {
        float length, pitch;
        int frames_playing;
    };
    // At pitch 2 a frame adds 0.2 s, so the fifth frame reaches 1 s and four are seen playing.
    // Half pitch makes a half-second clip last as long as a full one.
    const Case cases[] = {{1.0f, 1.0f, 9}, {1.0f, 2.0f, 4}, {0.5f, 0.5f, 9}};
    for (const Case& c : cases) {
        AudioSource& s = source(c.length);
        s.set_pitch(c.pitch);
        s.Play();
        int playing = 0;
        // Thirty frames outlast every case, so a source that failed to stop would give too high a
        // count.
        for (int i = 0; i < 30; ++i) {
            step();
            if (s.isPlaying()) ++playing;
        }
        // Clip time moves on at the end of each frame: after n frames it is n * dt * pitch.
        EXPECT_EQ(playing, c.frames_playing) << c.length << " s at pitch " << c.pitch;
        GameObject::destroy(s.game_object());
        step();
    }
}

TEST_F(AudioSourceTest, PlayIfNotPlayingRestartsOnlyAfterTheEnd) {
    dt = 0.1;
    AudioSource& s = source(0.35f);
    int starts = 0;
    for (int i = 0; i < 10; ++i) {
        if (!s.isPlaying()) {
            // Each start lasts four frames: 0.3 s is still inside the clip and 0.4 s is past its
            // 0.35 s.
            s.Play();
            ++starts;
        }
        step();
    }
    EXPECT_EQ(starts, 3); // frames 0, 4, 8
}

TEST_F(AudioSourceTest, PlayOnAwakeLoopDisableAndMasterVolume) {
    dt = 0.1;
    AudioSource& s = source(0.2f, true);
    EXPECT_TRUE(s.isPlaying());
    s.set_loop(true);
    // Ten frames are five times the clip's length, so only looping can keep it playing.
    step(10);
    EXPECT_TRUE(s.isPlaying());
    // Deactivating the object silences the source at once, without waiting for a step.
    s.game_object().set_active(false);
    EXPECT_FALSE(s.isPlaying());
    AudioListener::set_volume(0);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    // Master volume is limited to 1 at the top.
    AudioListener::set_volume(2);
    EXPECT_EQ(AudioListener::volume(), 1.f);
}
