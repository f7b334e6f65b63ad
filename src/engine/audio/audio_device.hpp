#pragma once
// The audio device: plays clips on voices.
//
//   VoiceId, no_voice   integer handles for voices; 0 is never a live voice
//   AudioDevice         abstract device: voices (clip, play/pause/stop, time, volume, pitch, loop) and the
//                       listener (master) volume; update() once per frame
//
// Backends: NullAudioDevice (headless, deterministic clocks driven by update) and OpenAlAudioDevice.
// The app picks one (app/backends.hpp).
//
// Voice semantics, the same on every backend:
//   - play() starts a stopped voice at its current time (0, or what set_time gave it), resumes a paused
//     one, and restarts a playing one from 0. Without a clip (or with an empty one) it does nothing.
//   - A voice that reaches the end of its clip stops by itself and its time returns to 0; a looping
//     voice wraps around instead. Clip time advances at `pitch` seconds per second.
//   - stop() stops and rewinds to 0; pause() keeps the time; is_playing() is false while paused.
//   - set_clip() with a different clip stops the voice and rewinds it.
//   - Volumes are clamped to 0..1, pitch to min_pitch..max_pitch, times to 0..clip length; NaN counts as
//     the low end.
//   - Operations on an unknown or destroyed voice (or no_voice) do nothing; queries give the defaults.
//   - Voices are heard at the listener unless made positional; a positional voice is heard from its
//     world position, at full gain up to min_distance and at min_distance / distance beyond, down
//     to min_distance / max_distance. Only mono clips are placed; stereo ones play as they are.
//     The silent device keeps no positions.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/vector.hpp"

namespace tf {

using VoiceId = std::uint32_t;
/// The handle no voice has: create_voice gives it when the backend has no voice left.
inline constexpr VoiceId no_voice = 0;

class AudioDevice {
public:
    static constexpr float min_pitch = 0.01f;
    static constexpr float max_pitch = 10.0f;

    virtual ~AudioDevice() = default;

    /// A new stopped voice: no clip, volume 1, pitch 1, no loop. no_voice when the backend is out of voices.
    virtual VoiceId create_voice() = 0;
    /// Stops the voice and frees it; its handle is not reused.
    virtual void destroy_voice(VoiceId id) = 0;
    /// Number of live voices.
    virtual std::size_t voice_count() const = 0;

    /// Sets the clip (nullptr: none). A different clip stops and rewinds the voice.
    virtual void set_clip(VoiceId id, std::shared_ptr<AudioClip> clip) = 0;
    virtual std::shared_ptr<AudioClip> clip(VoiceId id) const = 0;

    /// Starts, resumes or restarts the voice (see the rules above).
    virtual void play(VoiceId id) = 0;
    /// Plays from `seconds` into the clip, whether or not the voice was playing.
    virtual void play_from(VoiceId id, double seconds) {
        stop(id);
        set_time(id, seconds);
        play(id);
    }
    /// Stops and rewinds to 0.
    virtual void stop(VoiceId id) = 0;
    /// Pauses a playing voice, keeping its time; does nothing otherwise.
    virtual void pause(VoiceId id) = 0;
    /// True while the voice plays (false when stopped, paused or finished).
    virtual bool is_playing(VoiceId id) const = 0;
    /// True while the voice is paused.
    virtual bool is_paused(VoiceId id) const = 0;

    /// Seconds into the clip (0 when stopped).
    virtual double playback_time(VoiceId id) const = 0;
    /// Moves to `seconds` into the clip (clamped to 0..length); a stopped voice starts there on play().
    virtual void set_time(VoiceId id, double seconds) = 0;

    /// Voice gain 0..1 (default 1).
    virtual void set_volume(VoiceId id, float volume) = 0;
    virtual float volume(VoiceId id) const = 0;
    /// Playback speed and pitch factor (default 1).
    virtual void set_pitch(VoiceId id, float pitch) = 0;
    virtual float pitch(VoiceId id) const = 0;
    /// Whether the voice wraps around at the end of its clip (default false).
    virtual void set_loop(VoiceId id, bool loop) = 0;
    virtual bool loop(VoiceId id) const = 0;

    /// Makes the voice positional (see above) or heard at the listener again (the default).
    virtual void set_spatial(VoiceId /*id*/, bool /*on*/, float /*min_distance*/, float /*max_distance*/) {}
    /// The world position of a positional voice.
    virtual void set_position(VoiceId /*id*/, Vector3 /*position*/) {}
    /// Where the listener is and which way it faces (unit forward and up vectors).
    virtual void set_listener_pose(Vector3 /*position*/, Vector3 /*forward*/, Vector3 /*up*/) {}

    /// Master volume 0..1 applied to every voice (default 1); 0 silences everything.
    virtual void set_listener_volume(float volume) = 0;
    virtual float listener_volume() const = 0;

    /// Called once per frame with the real (unscaled) frame time in seconds.
    virtual void update(double dt) = 0;

    /// True for the silent device that only keeps clocks.
    virtual bool is_null() const = 0;
    /// Backend and output device, for logs ("null", "OpenAL: <device>").
    virtual std::string name() const = 0;

    /// The clamping rules shared by the backends.
    static float clamp_volume(float volume);
    static float clamp_pitch(float pitch);
    /// `seconds` clamped to 0..length of `clip` (0 without a clip).
    static double clamp_time(const AudioClip* clip, double seconds);
};

} // namespace tf
