/*
 * Builds mono float sounds by arithmetic alone, in two layers. The synth functions generate raw
 * sample buffers or change the gain of one in place. The clip functions capture their parameters
 * in a lambda that chains those steps, and hand it to make_deferred_clip. The length announced
 * there comes from the same frame_count the generators use, so it matches what the lambda later
 * returns. Where sounds are layered, clamping comes last because the sum can leave -1..1.
 */
#include "engine/audio/audio_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tf::synth {
// The negated test also turns NaN away. Rounding matters because 0.03f is slightly below 0.03: at
// 44100 Hz the product is just under 1323, and truncation would lose a frame.
std::size_t frame_count(float seconds, int rate) {
    if (rate <= 0 || !(seconds > 0.0f) || !std::isfinite(seconds)) return 0;
    return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * rate));
}

namespace {

// Oscillator value for a phase in [0, 1).
float wave(Waveform shape, double phase) {
    switch (shape) {
    case Waveform::sine:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::triangle: // starts at 0 rising, like the sine
        return static_cast<float>(phase < 0.25   ? 4.0 * phase
                                  : phase < 0.75 ? 2.0 - 4.0 * phase
                                                 : 4.0 * phase - 4.0);
    // Unlike the sine and triangle this starts at -1, so without an attack the sound begins with a
    // jump.
    case Waveform::saw:
        return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

} // namespace

std::vector<float> tone(float freq, float freq_end, float seconds, int rate, Waveform shape, float volume) {
    std::vector<float> out(frame_count(seconds, rate), 0.0f);
    const double nyquist = rate / 2.0;
    // The zero-filled buffer is returned at full length, so a rest in a melody still takes up its
    // time. The negated tests catch NaN frequencies too.
    if (out.empty() || !(freq > 0.0f) || !(freq_end > 0.0f) || freq >= nyquist || freq_end >= nyquist)
        return out;
    const double n = static_cast<double>(out.size());
    const double ratio = static_cast<double>(freq_end) / freq;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = volume * wave(shape, phase);
        // Equal times give equal pitch ratios: from 140 to 45 Hz the midpoint is about 79 Hz, the
        // geometric mean, not 92.5. i never reaches n, so the last sample stops just short of
        // freq_end.
        const double f = freq * std::pow(ratio, static_cast<double>(i) / n);
        // Summing frequency step by step keeps the wave continuous while the pitch glides. The
        // wrap below keeps the phase in the [0, 1) range that wave() expects.
        phase += f / rate;
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<float> noise(float seconds, int rate, float volume, float brightness, std::uint32_t seed) {
    std::vector<float> out(frame_count(seconds, rate), 0.0f);
    std::uint32_t state = seed != 0 ? seed : 0x9e3779b9u; // xorshift32 must not start at 0
    // The lower bound keeps the filter moving: with a factor of 0, y would stay at 0 and the
    // result would be silent.
    const float a = std::clamp(brightness, 0.001f, 1.0f);
    float y = 0.0f;
    for (float& s : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float x = static_cast<float>(state) / 2147483648.0f - 1.0f; // -1..1
        // y moves a fraction a of the way towards each new random value, so it stays within -1..1.
        // With a = 1 it equals x.
        y += a * (x - y);
        s = volume * y;
    }
    return out;
}

void apply_envelope(std::span<float> pcm, int rate, const Envelope& env) {
    if (rate <= 0) return;
    const double length = static_cast<double>(pcm.size()) / rate;
    // Negative times count as 0. A stage of length 0 is never entered below, so its division by
    // zero cannot happen.
    const double attack = std::max(0.0f, env.attack);
    const double decay = std::max(0.0f, env.decay);
    const double release = std::max(0.0f, env.release);
    const double sustain = std::clamp(env.sustain, 0.0f, 1.0f);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double g;
        if (t < attack)
            g = t / attack;
        else if (t < attack + decay)
            g = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        else
            g = sustain;
        // The release is multiplied onto whichever stage is running, so it may overlap the attack
        // or decay in a short sound. For 0.03 s with a release of 0.025, the fade starts at 5 ms,
        // and at 20 ms the factor is 0.01 / 0.025 = 0.4.
        const double left = length - t;
        if (left < release) g *= left / release;
        pcm[i] = static_cast<float>(pcm[i] * g);
    }
}

void apply_tremolo(std::span<float> pcm, int rate, float freq, float depth) {
    if (rate <= 0) return;
    const double d = std::clamp(depth, 0.0f, 1.0f);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The gain swings between 1 - d and 1, so it never amplifies. A depth of 0.6 starts at 0.7
        // and moves between 0.4 and 1.
        const double g = 1.0 - d / 2 + d / 2 * std::sin(2.0 * std::numbers::pi * freq * t);
        pcm[i] = static_cast<float>(pcm[i] * g);
    }
}

void mix_into(std::vector<float>& dst, std::span<const float> src, float gain, std::size_t offset) {
    // Growing may move dst's storage, so src must not be a view into dst. The sum is left
    // unclamped so that further layers can be added.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += gain * src[i];
}

void clamp(std::span<float> pcm) {
    for (float& s : pcm)
        s = std::clamp(s, -1.0f, 1.0f);
}

} // namespace tf::synth

namespace tf {

// Every ready-made sound is a deferred clip: its length follows from its description, and its
// samples are made on first use (a headless run never makes them).

std::shared_ptr<AudioClip> synth_tone(std::string name, float freq, float seconds, int rate, Waveform shape,
                                      float volume, const Envelope& env) {
    // The lambda may run long after this call. Capturing by value copies the Envelope itself, not
    // the reference to it.
    return make_deferred_clip(std::move(name), rate, 1, synth::frame_count(seconds, rate), [=] {
        std::vector<float> pcm = synth::tone(freq, freq, seconds, rate, shape, volume);
        synth::apply_envelope(pcm, rate, env);
        return pcm;
    });
}

std::shared_ptr<AudioClip> synth_noise(std::string name, float seconds, int rate, float volume,
                                       float brightness, std::uint32_t seed, const Envelope& env) {
    return make_deferred_clip(std::move(name), rate, 1, synth::frame_count(seconds, rate), [=] {
        std::vector<float> pcm = synth::noise(seconds, rate, volume, brightness, seed);
        synth::apply_envelope(pcm, rate, env);
        return pcm;
    });
}

std::shared_ptr<AudioClip> synth_melody(std::string name, std::span<const Note> notes, int rate,
                                        Waveform shape, float volume, const Envelope& env) {
    // Each note is rounded separately, as the lambda does. Two notes of 0.25 s at a rate of 10
    // make 3 + 3 = 6 frames, while rounding their total of 0.5 s would give 5.
    std::size_t frames = 0;
    for (const Note& note : notes)
        frames += synth::frame_count(note.seconds, rate);
    // The span does not own its notes, so they are copied into a vector that lives with the
    // lambda.
    return make_deferred_clip(
        std::move(name), rate, 1, frames, [=, notes = std::vector<Note>(notes.begin(), notes.end())] {
            std::vector<float> pcm;
            for (const Note& note : notes) {
                // Every note restarts at phase 0, so the envelope's fades are what smooth the
                // joins between notes.
                std::vector<float> part =
                    synth::tone(note.freq, note.freq, note.seconds, rate, shape, volume);
                synth::apply_envelope(part, rate, env);
                pcm.insert(pcm.end(), part.begin(), part.end());
            }
            return pcm;
        });
}

std::shared_ptr<AudioClip> synth_click(int rate) {
    return synth_tone("click", 1800.0f, 0.03f, rate, Waveform::sine, 0.6f, {0.001f, 0.0f, 1.0f, 0.025f});
}

std::shared_ptr<AudioClip> synth_shot(int rate, std::uint32_t seed) {
    // The crack outlasts the thump mixed into its start.
    const std::size_t frames = std::max(synth::frame_count(0.4f, rate), synth::frame_count(0.18f, rate));
    // At 44100 Hz the crack has 17640 frames and the thump 7938, so mixing never lengthens the
    // crack beyond the announced count.
    return make_deferred_clip("shot", rate, 1, frames, [=] {
        std::vector<float> crack = synth::noise(0.4f, rate, 0.9f, 0.6f, seed);
        synth::apply_envelope(crack, rate, {0.001f, 0.08f, 0.25f, 0.3f});
        std::vector<float> thump = synth::tone(140.0f, 45.0f, 0.18f, rate, Waveform::sine, 0.8f);
        synth::apply_envelope(thump, rate, {0.002f, 0.0f, 1.0f, 0.15f});
        synth::mix_into(crack, thump);
        // Peaks of 0.9 and 0.8 can add up to 1.7 before this.
        synth::clamp(crack);
        return crack;
    });
}

std::shared_ptr<AudioClip> synth_roar(int rate, float base_freq, std::uint32_t seed) {
    return make_deferred_clip("roar", rate, 1, synth::frame_count(1.2f, rate), [=] {
        std::vector<float> voice = synth::tone(base_freq, base_freq * 0.6f, 1.2f, rate, Waveform::saw, 0.5f);
        // Applied before the breath is mixed in, so only the saw pulses; the envelope afterwards
        // shapes both layers together. A base_freq that tone() refuses leaves just the breath.
        synth::apply_tremolo(voice, rate, 23.0f, 0.6f);
        std::vector<float> breath = synth::noise(1.2f, rate, 0.9f, 0.08f, seed);
        synth::mix_into(voice, breath);
        synth::apply_envelope(voice, rate, {0.12f, 0.3f, 0.7f, 0.5f});
        synth::clamp(voice);
        return voice;
    });
}

/// The same sound under another name, still unmade until first use.
std::shared_ptr<AudioClip> renamed_clip(const std::shared_ptr<AudioClip>& clip, std::string name) {
    if (!clip) return nullptr;
    // The captured pointer keeps the source clip alive until the samples are wanted.
    return make_deferred_clip(std::move(name), clip->sample_rate(), clip->channels(), clip->samples(),
                              [clip] { return clip->to_float(); });
}

} // namespace tf
