#pragma once
// The silent audio device for headless runs and tests.
//
//   NullAudioDevice   keeps every voice's clock as if it played: update(dt) moves a playing voice's clip
//                     time by dt * pitch, stops it at the clip's end (or wraps it when looping)
//
// Fully deterministic: nothing happens between update() calls and no clock is read.

#include <string>
#include <unordered_map>

#include "engine/audio/audio_device.hpp"

namespace tf {

class NullAudioDevice final : public AudioDevice {
public:
    VoiceId create_voice() override;
    void destroy_voice(VoiceId id) override;
    std::size_t voice_count() const override { return voices_.size(); }

    void set_clip(VoiceId id, std::shared_ptr<AudioClip> clip) override;
    std::shared_ptr<AudioClip> clip(VoiceId id) const override;

    void play(VoiceId id) override;
    void stop(VoiceId id) override;
    void pause(VoiceId id) override;
    bool is_playing(VoiceId id) const override;
    bool is_paused(VoiceId id) const override;

    double playback_time(VoiceId id) const override;
    void set_time(VoiceId id, double seconds) override;

    void set_volume(VoiceId id, float volume) override;
    float volume(VoiceId id) const override;
    void set_pitch(VoiceId id, float pitch) override;
    float pitch(VoiceId id) const override;
    void set_loop(VoiceId id, bool loop) override;
    bool loop(VoiceId id) const override;

    void set_listener_volume(float volume) override { listener_volume_ = clamp_volume(volume); }
    float listener_volume() const override { return listener_volume_; }

    /// Advances playing voices; a dt that is negative, zero or not finite does nothing.
    void update(double dt) override;

    bool is_null() const override { return true; }
    std::string name() const override { return "null"; }

private:
    enum class State { stopped, playing, paused };
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        State state = State::stopped;
        double time = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_id_ = 1;
    float listener_volume_ = 1.0f;
};

} // namespace tf
