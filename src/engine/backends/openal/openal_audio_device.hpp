#pragma once
// The OpenAL Soft audio device.
//
//   OpenAlAudioDevice::open()   opens the default output and makes its context current (nullptr: none)
//
//   OpenAlAudioDevice::open_loopback(rate)  a device that mixes only when render() asks (tests)
//
// One OpenAL source per voice, listener-relative at the origin with no attenuation unless it is made
// positional (inverse distance, clamped; the world is in metres, left-handed with y up). Each clip is
// uploaded to one buffer on its first play and shared by every voice that plays it; the buffer is freed in
// update() once the clip itself is gone. The mixer runs on OpenAL's own thread, so clip time follows the real
// clock rather than update(dt). Only one device may be open at a time (OpenAL has one current context per
// process).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"

namespace tf {

class OpenAlAudioDevice final : public AudioDevice {
public:
    /// Opens the default output device; nullptr (logged at debug level) when none opens.
    static std::unique_ptr<AudioDevice> open();
    /// A device without output that mixes stereo float frames at `rate` on render(); nullptr when
    /// the OpenAL library has no loopback devices.
    static std::unique_ptr<OpenAlAudioDevice> open_loopback(int rate);
    /// Mixes `frames` stereo frames of a loopback device (interleaved, -1..1); empty otherwise.
    std::vector<float> render(int frames);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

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

    void set_spatial(VoiceId id, bool on, float min_distance, float max_distance) override;
    void set_position(VoiceId id, Vector3 position) override;
    void set_listener_pose(Vector3 position, Vector3 forward, Vector3 up) override;

    void set_listener_volume(float volume) override;
    float listener_volume() const override { return listener_volume_; }

    /// Frees buffers of clips that no longer exist and notices a lost output device.
    void update(double dt) override;

    bool is_null() const override { return false; }
    std::string name() const override { return "OpenAL: " + device_name_; }

    /// Number of clip buffers currently uploaded (shared between voices).
    std::size_t buffer_count() const { return buffers_.size(); }

private:
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<AudioClip> clip;
        bool attached = false;   // the clip's buffer is set on the source
        double start_time = 0.0; // where a stopped voice starts on play()
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip; // tells a live clip from a new one at a reused address
        unsigned buffer = 0;
    };

    OpenAlAudioDevice(void* device, void* context);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    int source_state(const Voice& v) const;
    bool attach_buffer(Voice& v);
    void detach_buffer(Voice& v);
    void collect_buffers();

    void* device_;  // ALCdevice*
    void* context_; // ALCcontext*
    std::string device_name_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    VoiceId next_id_ = 1;
    float listener_volume_ = 1.0f;
    bool disconnected_ = false;
    bool out_of_sources_logged_ = false;
    bool loopback_ = false;
};

} // namespace tf
