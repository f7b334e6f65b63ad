#pragma once
// The sound side of a running game.
//
//   AudioEngine         engine system that owns the device, moves its clocks each frame and
//                       knows every AudioSource; made by the engine with the device the app chose
//   AudioSource         component: a voice with clip, volume, pitch, loop, mute, play on awake
//   AudioListener       component; its static volume is the master volume

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

class AudioSource;

class AudioEngine : public EngineSystem {
public:
    /// `device` must not be null.
    explicit AudioEngine(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    void run_phase(Phase p, Engine& e) override;

private:
    std::unique_ptr<AudioDevice> device_;
};

/// The running engine's audio system.
AudioEngine& audio_engine();

class AudioSource : public Component {
    TF_COMPONENT(AudioSource, Component)
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void set_clip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void set_volume(float v);
    float pitch() const { return pitch_; }
    void set_pitch(float p);
    bool loop() const { return loop_; }
    void set_loop(bool on);
    bool mute() const { return mute_; }
    void set_mute(bool on);
    bool play_on_awake = true;

    void Play();
    void Stop();
    void Pause();
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;
    void set_time(float seconds);
    /// Plays a clip once over what this source plays (a second voice, at this volume × scale).
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume_scale = 1);

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void apply();
    VoiceId voice_ = no_voice;
    std::vector<VoiceId> one_shots_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
};

class AudioListener : public Component {
    TF_COMPONENT(AudioListener, Component)
public:
    /// The master volume 0..1 of everything heard.
    static float volume();
    static void set_volume(float v);
};

} // namespace tf
