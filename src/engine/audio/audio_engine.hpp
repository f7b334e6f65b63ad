#pragma once
// The sound side of a running game.
//
//   AudioEngine         engine system that owns the device and the sound-file loader the app
//                       chose, moves the device's clocks each frame and, at the end of each
//                       frame, places the positional sources and the listener
//   AudioSource         component: a voice with clip, volume, pitch, loop, mute, play on awake;
//                       positional (set_spatial) sources are heard from their object's position
//   AudioListener       component; its static volume is the master volume. The ears are at the
//                       main camera's AudioListener (the main camera itself when it has none)

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/clip_loader.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

class AudioSource;

class AudioEngine : public EngineSystem {
public:
    /// `device` must not be null.
    /// `device` must not be null; `loader` may be (then no sound file is opened).
    explicit AudioEngine(std::unique_ptr<AudioDevice> device, std::shared_ptr<ClipLoader> loader = nullptr);
    AudioDevice& device() { return *device_; }
    std::shared_ptr<const ClipLoader> clip_loader() const { return loader_; }
    void run_phase(Phase p, Engine& e) override;

private:
    friend class AudioSource;
    void place_listener_and_sources();

    std::unique_ptr<AudioDevice> device_;
    std::shared_ptr<ClipLoader> loader_;
    std::vector<AudioSource*> spatial_; ///< positional sources with a voice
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
    /// Heard from this object's position (mono clips), fading past min_distance (default off).
    bool spatial() const { return spatial_; }
    void set_spatial(bool on);
    float min_distance() const { return min_distance_; }
    float max_distance() const { return max_distance_; }
    /// Full gain up to `min_distance` metres, min_distance / distance beyond, no quieter past
    /// `max_distance` (defaults 1 and 500).
    void set_distances(float min_distance, float max_distance);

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
    friend class AudioEngine;
    void apply();
    void apply_spatial(AudioDevice& d, VoiceId v) const;
    void track_spatial(bool on);
    VoiceId voice_ = no_voice;
    std::vector<VoiceId> one_shots_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool spatial_ = false;
    float min_distance_ = 1;
    float max_distance_ = 500;
};

class AudioListener : public Component {
    TF_COMPONENT(AudioListener, Component)
public:
    /// The master volume 0..1 of everything heard.
    static float volume();
    static void set_volume(float v);
};

} // namespace tf
