#pragma once
// Sound data in memory.
//
//   AudioClip     a named, immutable block of interleaved PCM (int16 or float) with its rate and channels,
//                 or the promise of one: samples made in code on first use, the length known before
//   make_clip     builds a clip from samples made in code (see audio_synth.hpp for generated sounds)
//   make_deferred_clip  the same, with the samples made only when someone first reads them
//
// Sound files are read and written by the audio backend (backends/openal/sound_file.hpp).
//
// Clips are shared with std::shared_ptr: audio devices keep the clip alive while a voice uses it and
// cache their uploaded copy per clip object.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace tf {

enum class SampleFormat { int16, float32 };

class AudioClip {
public:
    /// Clips hold one or two channels (more are mixed down when a file is loaded).
    static constexpr int max_channels = 2;
    /// Sample rates outside this range are refused as bad data.
    static constexpr int min_rate = 1000;
    static constexpr int max_rate = 384000;

    /// Takes interleaved samples; a trailing partial frame is dropped. Requires a valid rate and
    /// channel count (make_clip checks them for data that comes from outside).
    AudioClip(std::string name, int sample_rate, int channels, std::vector<std::int16_t> pcm);
    /// Float samples are nominally -1..1; devices clamp when they convert.
    AudioClip(std::string name, int sample_rate, int channels, std::vector<float> pcm);
    /// Makes float samples on demand; must give exactly frames x channels samples.
    using Render = std::function<std::vector<float>()>;
    /// A float clip of `frames` frames whose samples `render` makes the first time they are read
    /// (a silent playback only needs the length, so it never makes them).
    AudioClip(std::string name, int sample_rate, int channels, std::size_t frames, Render render);

    const std::string& name() const { return name_; }
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    /// Number of frames (one sample per channel).
    std::size_t samples() const { return frames_; }
    /// Duration in seconds: samples() / sample_rate().
    double length() const { return static_cast<double>(frames_) / sample_rate_; }

    /// False while a deferred clip's samples are still unmade.
    bool rendered() const;
    /// How many deferred clips have made their samples in this process.
    static std::uint64_t rendered_count();

    /// The stored samples; empty unless format() matches. A deferred clip makes them here.
    std::span<const std::int16_t> pcm_int16() const { return pcm16_; }
    std::span<const float> pcm_float() const;
    /// The samples converted to int16 (float values clamped to -1..1 first), whatever the format.
    std::vector<std::int16_t> to_int16() const;
    /// The samples converted to float in -1..1, whatever the format.
    std::vector<float> to_float() const;

private:
    void render() const;

    std::string name_;
    int sample_rate_;
    int channels_;
    SampleFormat format_;
    std::size_t frames_;
    std::vector<std::int16_t> pcm16_;
    mutable std::vector<float> pcmf_;
    mutable Render render_; // set while the samples of a deferred clip are unmade
    mutable std::once_flag once_;
    mutable std::atomic<bool> pending_{false};
};

/// Builds a clip from interleaved float samples; an invalid rate or channel count is reported as bad
/// data and gives nullptr.
std::shared_ptr<AudioClip> make_clip(std::string name, int sample_rate, int channels, std::vector<float> pcm);

/// Builds a deferred clip (see AudioClip); an invalid rate or channel count is reported as bad data
/// and gives nullptr.
std::shared_ptr<AudioClip> make_deferred_clip(std::string name, int sample_rate, int channels,
                                              std::size_t frames, AudioClip::Render render);

} // namespace tf
