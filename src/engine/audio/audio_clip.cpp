/*
 * Stores interleaved samples as int16 or float, or a callback that makes float samples the first
 * time they are read. The reading methods go through render(), which runs the callback at most
 * once to completion even when several threads read together; afterwards the samples no longer
 * change. Frame count and length are known without rendering. The make_ functions refuse a bad
 * format with a report and nullptr, while the constructors assert on it.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.hpp"

namespace tf {
namespace {

bool valid_format(int sample_rate, int channels) {
    return sample_rate >= AudioClip::min_rate && sample_rate <= AudioClip::max_rate && channels >= 1 &&
           channels <= AudioClip::max_channels;
}

// Cuts the vector to whole frames and returns their number: 7 samples in stereo give 3 frames and
// leave 6 samples. `channels` must not be 0, which is why the constructors check the format first.
template <class T> std::size_t whole_frames(std::vector<T>& pcm, int channels) {
    std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    pcm.resize(frames * static_cast<std::size_t>(channels));
    return frames;
}

std::int16_t to_sample16(float v) {
    // Clamping would let NaN through, and lrint has no defined result for it.
    if (!(v == v)) return 0; // NaN
    v = std::clamp(v, -1.0f, 1.0f);
    // The scale is the same on both sides, so 1 gives 32767 and -1 gives -32767; -32768 is never
    // produced.
    return static_cast<std::int16_t>(std::lrint(v * 32767.0f));
}

// Relaxed order is enough because the count guards no other data.
std::atomic<std::uint64_t> g_rendered{0};

} // namespace

AudioClip::AudioClip(std::string name, int sample_rate, int channels, std::vector<std::int16_t> pcm)
    : name_(std::move(name)), sample_rate_(sample_rate), channels_(channels), format_(SampleFormat::int16),
      frames_(0), pcm16_(std::move(pcm)) {
    TF_ASSERT(valid_format(sample_rate, channels), "AudioClip needs a valid sample rate and channel count");
    frames_ = whole_frames(pcm16_, channels_);
}

AudioClip::AudioClip(std::string name, int sample_rate, int channels, std::vector<float> pcm)
    : name_(std::move(name)), sample_rate_(sample_rate), channels_(channels), format_(SampleFormat::float32),
      frames_(0), pcmf_(std::move(pcm)) {
    TF_ASSERT(valid_format(sample_rate, channels), "AudioClip needs a valid sample rate and channel count");
    frames_ = whole_frames(pcmf_, channels_);
}

AudioClip::AudioClip(std::string name, int sample_rate, int channels, std::size_t frames, Render render)
    : name_(std::move(name)), sample_rate_(sample_rate), channels_(channels), format_(SampleFormat::float32),
      frames_(frames), render_(std::move(render)), pending_(true) {
    TF_ASSERT(valid_format(sample_rate, channels), "AudioClip needs a valid sample rate and channel count");
    TF_ASSERT(render_ != nullptr, "a deferred AudioClip needs a way to make its samples");
}

// Threads that arrive during the first call wait until it is done. If the callback throws, render_
// is still set and call_once lets the next reader try again. Clips built from samples have no
// callback and return at once.
void AudioClip::render() const {
    std::call_once(once_, [this] {
        if (!render_) return;
        pcmf_ = render_();
        // Releases whatever the callback captured.
        render_ = nullptr;
        const std::size_t want = frames_ * static_cast<std::size_t>(channels_);
        TF_ASSERT(pcmf_.size() == want, "a deferred AudioClip made another length than it promised");
        // Keeps the sample count in step with frames_, cutting extra samples or filling up with
        // silence.
        pcmf_.resize(want, 0.0f);
        g_rendered.fetch_add(1, std::memory_order_relaxed);
        // Stored last with release order, so a thread that sees rendered() return true also sees
        // the finished samples.
        pending_.store(false, std::memory_order_release);
    });
}

bool AudioClip::rendered() const {
    return !pending_.load(std::memory_order_acquire);
}

std::uint64_t AudioClip::rendered_count() {
    return g_rendered.load(std::memory_order_relaxed);
}

// The span points into the clip, so the caller must keep the clip alive while using it.
std::span<const float> AudioClip::pcm_float() const {
    render();
    return pcmf_;
}

std::vector<std::int16_t> AudioClip::to_int16() const {
    render();
    if (format_ == SampleFormat::int16) return pcm16_;
    std::vector<std::int16_t> out(pcmf_.size());
    std::transform(pcmf_.begin(), pcmf_.end(), out.begin(), to_sample16);
    return out;
}

std::vector<float> AudioClip::to_float() const {
    render();
    if (format_ == SampleFormat::float32) return pcmf_;
    std::vector<float> out(pcm16_.size());
    // Dividing by 32768 maps the lowest sample, -32768, to exactly -1, while 32767 stays just
    // below 1.
    std::transform(pcm16_.begin(), pcm16_.end(), out.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return out;
}

std::shared_ptr<AudioClip> make_clip(std::string name, int sample_rate, int channels,
                                     std::vector<float> pcm) {
    if (!valid_format(sample_rate, channels)) {
        report_bad_data("clip " + name, "unsupported format: " + std::to_string(channels) + " channels at " +
                                            std::to_string(sample_rate) + " Hz");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), sample_rate, channels, std::move(pcm));
}

// Does not run `render`, and does not check it either: an empty one meets the constructor's
// assert.
std::shared_ptr<AudioClip> make_deferred_clip(std::string name, int sample_rate, int channels,
                                              std::size_t frames, AudioClip::Render render) {
    if (!valid_format(sample_rate, channels)) {
        report_bad_data("clip " + name, "unsupported format: " + std::to_string(channels) + " channels at " +
                                            std::to_string(sample_rate) + " Hz");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), sample_rate, channels, frames, std::move(render));
}

} // namespace tf
