#pragma once
// A small synthesizer for placeholder game sounds (mono float clips).
//
//   Waveform, Envelope      oscillator shapes; attack/decay/sustain/release gain curve
//   synth_tone, synth_noise one oscillator or noise burst as a clip
//   synth::tone/noise/...   the same as raw samples, plus envelope and mixing, to build layered sounds
//   synth_click/shot/roar   ready-made placeholders for a button click, a gunshot and a creature roar
//   synth_melody            a sequence of notes (jingles, placeholder music)
//   renamed_clip            a clip's sound under another name
//
// Everything is deterministic: noise comes from a seeded generator, so the same call gives the same
// samples on every machine. The clips are deferred (see AudioClip): their length is known at once
// and their samples are made the first time a device reads them, so a silent run makes none.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace tf {

enum class Waveform { sine, square, triangle, saw };

/// Gain over a sound's length: rises 0 -> 1 over `attack` s, falls to `sustain` over `decay` s, holds,
/// and fades to 0 over the last `release` s. The defaults only soften the ends to avoid clicks.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
};

/// One note of a melody; a frequency of 0 is a rest.
struct Note {
    float freq;
    float seconds;
};

namespace synth {

/// Samples in `seconds` at `rate` (rounded; 0 for a length or rate that is not positive). Every
/// generator below makes exactly this many.
std::size_t frame_count(float seconds, int rate);

/// `seconds` of `shape` at peak `volume`, gliding exponentially from `freq` to `freq_end` Hz (equal
/// values: a steady pitch). Frequencies at or above half the rate, or not positive, give silence.
std::vector<float> tone(float freq, float freq_end, float seconds, int rate, Waveform shape, float volume);
/// `seconds` of noise within +-volume; `brightness` 1 is white, lower values smooth it with a one-pole
/// low-pass (0.05 a dull rumble) and so also make it quieter.
std::vector<float> noise(float seconds, int rate, float volume, float brightness, std::uint32_t seed);
/// Multiplies the samples by the envelope (the sound is pcm.size() / rate seconds long).
void apply_envelope(std::span<float> pcm, int rate, const Envelope& env);
/// Multiplies the samples by 1 - depth/2 + depth/2 * sin(2 pi freq t): a tremolo or growl.
void apply_tremolo(std::span<float> pcm, int rate, float freq, float depth);
/// Adds `src` times `gain` into `dst` starting at sample `offset`, growing `dst` as needed.
void mix_into(std::vector<float>& dst, std::span<const float> src, float gain = 1.0f, std::size_t offset = 0);
/// Clamps every sample to -1..1.
void clamp(std::span<float> pcm);

} // namespace synth

/// A mono clip of one oscillator with the envelope applied.
std::shared_ptr<AudioClip> synth_tone(std::string name, float freq, float seconds, int rate = 44100,
                                      Waveform shape = Waveform::sine, float volume = 1.0f,
                                      const Envelope& env = {});
/// A mono clip of noise (see synth::noise) with the envelope applied.
std::shared_ptr<AudioClip> synth_noise(std::string name, float seconds, int rate = 44100, float volume = 1.0f,
                                       float brightness = 1.0f, std::uint32_t seed = 1,
                                       const Envelope& env = {});
/// Notes played one after another, each with its own envelope.
std::shared_ptr<AudioClip> synth_melody(std::string name, std::span<const Note> notes, int rate = 44100,
                                        Waveform shape = Waveform::triangle, float volume = 0.5f,
                                        const Envelope& env = {0.01f, 0.05f, 0.7f, 0.05f});

/// A short UI click (about 30 ms).
std::shared_ptr<AudioClip> synth_click(int rate = 44100);
/// A gunshot: a noise crack over a falling low thump (about 0.4 s).
std::shared_ptr<AudioClip> synth_shot(int rate = 44100, std::uint32_t seed = 7);
/// A creature roar: a growling low saw glide over rumbling noise; `base_freq` sets the size of the
/// beast (about 1.2 s).
std::shared_ptr<AudioClip> synth_roar(int rate = 44100, float base_freq = 90.0f, std::uint32_t seed = 11);

/// The same sound under `name` (the ready-made sounds carry generic names); made on first use too.
std::shared_ptr<AudioClip> renamed_clip(const std::shared_ptr<AudioClip>& clip, std::string name);

} // namespace tf
