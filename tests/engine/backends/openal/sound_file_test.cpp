// Decoding sound files, building clips in code, and the placeholder synthesizer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/backends/openal/sound_file.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

namespace fs = std::filesystem;

using test::ExpectBadData;

// Known samples are written into a directory of the test's own, with libsndfile or as raw bytes,
// then loaded through load_clip and compared with what went in. The later tests leave the disk
// alone: they build clips from samples in code or from the synthesizer and compare them with
// values worked out by hand. Where a refusal is expected, an ExpectBadData object is created
// before the call, so that it is there to collect the report, and the call itself must give null.
// The directory is the only state the file tests share, made in SetUp and deleted in TearDown.
class ClipFiles : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        test::install_failure_hooks();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Left in, the slash would make the last part of the name a subdirectory, and remove_all
        // would then leave its parent behind.
        std::replace(test.begin(), test.end(), '/', '_'); // parameterised names hold a slash
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("tf_clip_test_" + std::to_string(::getpid()) + "_" + test);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes interleaved float samples with libsndfile in the given container/encoding.
    fs::path write_file(const std::string& file, int format, int rate, int channels,
                        const std::vector<float>& pcm) {
        fs::path path = dir / file;
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        // EXPECT rather than ASSERT, since gtest's fatal checks need a function returning void;
        // the null test below therefore has to guard the write.
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        if (f) {
            // sf_writef_float counts frames, not single values: 8 values in 4 channels are 2
            // frames. An empty vector writes no frames and leaves a file that is only a header.
            sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size() / channels));
            sf_close(f);
        }
        return path;
    }

    fs::path write_bytes(const std::string& file, const std::string& bytes) {
        fs::path path = dir / file;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test can read the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// A ramp that makes channel order and sample positions visible.
std::vector<float> ramp(std::size_t frames, int channels) {
    // Channel 0 climbs from 0 to 0.495 in steps of 0.005 and the others mirror it below zero,
    // starting again every 100 frames. In stereo, frame 30 is pcm[60] = 0.15 and pcm[61] = -0.15,
    // so swapped channels flip the sign and a shift by one frame is off by 0.005.
    std::vector<float> pcm(frames * channels);
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            pcm[f * channels + c] = (c == 0 ? 1.0f : -1.0f) * static_cast<float>(f % 100) / 200.0f;
    return pcm;
}

// One file to write and load back. The name's extension should suit the format, and its stem is
// the name the loaded clip must carry.
struct FormatCase {
    const char* file;
    int format;
    int rate;
    int channels;
    std::size_t frames;
    // False for encodings that change the samples; only name, channels, rate and length are
    // compared then.
    bool lossless;
};

class ClipFormats : public ClipFiles, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ClipFormats, LoadsLengthChannelsAndSamples) {
    const FormatCase c = GetParam();
    const std::vector<float> pcm = ramp(c.frames, c.channels);
    const fs::path path = write_file(c.file, c.format, c.rate, c.channels, pcm);

    ExpectBadData bad;
    std::shared_ptr<AudioClip> clip = load_clip(path);
    ASSERT_NE(clip, nullptr);
    // A good file must load without any report, not merely give a clip.
    EXPECT_TRUE(bad.reports().empty());
    EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sample_rate(), c.rate);
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_NEAR(clip->length(), static_cast<double>(c.frames) / c.rate, 1e-9);
    // The tolerance of 1/32000 is just over one 16-bit step (1/32768), which leaves room for
    // rounding but not for a wrong scale or a misplaced sample. Vorbis cannot meet it.
    if (c.lossless) {
        const std::vector<float> got = clip->to_float();
        ASSERT_EQ(got.size(), pcm.size());
        for (std::size_t i = 0; i < pcm.size(); ++i)
            ASSERT_NEAR(got[i], pcm[i], 1.0 / 32000) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClipFormats,
    ::testing::Values(FormatCase{"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4000, true},
                      FormatCase{"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 11025, true},
                      FormatCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, 441, true},
                      FormatCase{"music.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 10000, true},
                      FormatCase{"roar.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 22050, false}));

TEST_F(ClipFiles, MoreThanTwoChannelsAreMixedDownToMono) {
    // Two frames of four channels. The mix is the mean, not the sum: (0.2 + 0.4 + 0.6 + 0.8) / 4 =
    // 0.5, and four times -0.2 stays -0.2.
    const std::vector<float> pcm = {0.2f, 0.4f, 0.6f, 0.8f, -0.2f, -0.2f, -0.2f, -0.2f};
    std::shared_ptr<AudioClip> clip =
        load_clip(write_file("quad.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 4, pcm));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    ASSERT_EQ(clip->samples(), 2u);
    EXPECT_NEAR(clip->pcm_float()[0], 0.5f, 1e-6);
    EXPECT_NEAR(clip->pcm_float()[1], -0.2f, 1e-6);
}

TEST_F(ClipFiles, BadFilesAreReportedAndGiveNull) {
    const fs::path garbage = write_bytes("garbage.wav", std::string(4096, '\x5a'));
    const fs::path truncated = write_bytes("truncated.wav", "RIFF\x24\x00\x00\x00WAVEfmt ");
    // A well-formed header with no frames behind it counts as bad too, so callers do not receive a
    // clip of length zero.
    const fs::path empty = write_file("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, {});
    const fs::path zero_bytes = write_bytes("zero.ogg", "");
    for (const fs::path& path : {garbage, truncated, empty, zero_bytes, dir / "missing.wav", dir}) {
        // A fresh collector for each path, so that exactly one report can be demanded of every
        // file.
        ExpectBadData bad;
        EXPECT_EQ(load_clip(path), nullptr) << path;
        ASSERT_EQ(bad.reports().size(), 1u) << path;
        EXPECT_NE(bad.reports()[0].find(path.string()), std::string::npos) << bad.reports()[0];
    }
}

TEST_F(ClipFiles, SaveWavRoundTrips) {
    std::shared_ptr<AudioClip> tone = synth_tone("beep", 440.0f, 0.25f, 22050);
    ASSERT_NE(tone, nullptr);
    const fs::path path = dir / "beep.wav";
    // Comparing within 1/16000 allows about two 16-bit steps for the trip out and back.
    ASSERT_TRUE(save_wav(*tone, path));
    std::shared_ptr<AudioClip> back = load_clip(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->samples(), tone->samples());
    EXPECT_EQ(back->sample_rate(), 22050);
    const std::vector<float> a = tone->to_float();
    const std::vector<float> b = back->to_float();
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1.0 / 16000) << "sample " << i;

    // Saving does not create missing parent directories; it returns false.
    EXPECT_FALSE(save_wav(*tone, dir / "no_such_dir" / "x.wav"));
}

TEST(Clip, MakeClipRefusesBadFormatsAndDropsPartialFrames) {
    // Each pair breaks one rule: the rate is zero, negative, too low or too high, or the channel
    // count is not 1 or 2. 999 Hz is refused while the clip below is accepted at 1000 Hz, which
    // pins the lower limit.
    for (auto [rate, channels] :
         {std::pair{0, 1}, {-44100, 1}, {44100, 0}, {44100, 3}, {999, 1}, {400000, 2}}) {
        ExpectBadData bad;
        EXPECT_EQ(make_clip("bad", rate, channels, {0.0f, 0.0f}), nullptr) << rate << " Hz x" << channels;
        EXPECT_EQ(bad.reports().size(), 1u);
    }
    // Five values in two channels are two whole frames and one left over. The fifth value is
    // dropped, leaving 2 / 1000 = 0.002 s.
    std::shared_ptr<AudioClip> clip = make_clip("odd", 1000, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.002);
    EXPECT_EQ(clip->pcm_float().size(), 4u);
}

TEST(Clip, SampleConversionsClampAndScale) {
    // Values are clamped to -1..1 and scaled by 32767, so -2.0 gives -32767 and not -32768. 0.5
    // gives 16383.5, rounded to 16384, and NaN becomes silence.
    AudioClip f("f", 8000, 1, std::vector<float>{1.5f, 1.0f, -1.0f, -2.0f, 0.5f, std::nanf("")});
    EXPECT_EQ(f.format(), SampleFormat::float32);
    // pcm_int16 only shows samples already stored in that format; to_int16 is the call that
    // converts.
    EXPECT_TRUE(f.pcm_int16().empty());
    EXPECT_EQ(f.to_int16(), (std::vector<std::int16_t>{32767, 32767, -32767, -32767, 16384, 0}));

    // The way back divides by 32768: -32768 is exactly -1 and 16384 exactly 0.5, but 32767 falls
    // just short of 1, hence the looser check on the last value.
    AudioClip s("s", 8000, 2, std::vector<std::int16_t>{-32768, 16384, 0, 32767});
    EXPECT_EQ(s.format(), SampleFormat::int16);
    EXPECT_EQ(s.samples(), 2u);
    const std::vector<float> back = s.to_float();
    EXPECT_FLOAT_EQ(back[0], -1.0f);
    EXPECT_FLOAT_EQ(back[1], 0.5f);
    EXPECT_NEAR(back[3], 1.0f, 1e-4);
}

// Sign changes of a signal: two per cycle of a periodic wave.
int crossings(std::span<const float> pcm) {
    int n = 0;
    // Zero counts as positive, so silence has no crossings, and starting at 1 makes empty and
    // one-sample signals give 0.
    for (std::size_t i = 1; i < pcm.size(); ++i)
        if ((pcm[i - 1] < 0.0f) != (pcm[i] < 0.0f)) ++n;
    return n;
}

TEST(Synth, TonesHaveTheirFrequencyLengthAndPeak) {
    for (Waveform shape : {Waveform::sine, Waveform::square, Waveform::triangle, Waveform::saw}) {
        const std::vector<float> pcm = synth::tone(100.0f, 100.0f, 1.0f, 8000, shape, 0.5f);
        ASSERT_EQ(pcm.size(), 8000u);
        // 100 cycles cross zero 200 times; the slack of 2 covers the ends, where a crossing may
        // fall outside the signal.
        EXPECT_NEAR(crossings(pcm), 200, 2) << static_cast<int>(shape);
        const float peak = std::abs(*std::max_element(
            pcm.begin(), pcm.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_NEAR(peak, 0.5f, 0.01f) << static_cast<int>(shape);
    }
    // A glide from 200 to 400 Hz, f(t) = 200 * 2^t: 200 (sqrt 2 - 1) / ln 2 = 119.5 cycles in the first
    // half second, 200 (2 - sqrt 2) / ln 2 = 169.0 in the second.
    const std::vector<float> glide = synth::tone(200.0f, 400.0f, 1.0f, 16000, Waveform::sine, 1.0f);
    // Twice the cycles above: 239 and 338 crossings. A glide linear in frequency would give 250
    // and 350, outside the tolerance.
    EXPECT_NEAR(crossings(std::span(glide).first(8000)), 239, 3);
    EXPECT_NEAR(crossings(std::span(glide).last(8000)), 338, 3);

    // Not representable at this rate: silence rather than aliasing.
    const std::vector<float> high = synth::tone(5000.0f, 5000.0f, 0.1f, 8000, Waveform::sine, 1.0f);
    // 5000 Hz lies above half the sample rate, 4000 Hz. The tone still keeps its full 0.1 s, so
    // whatever is mixed after it stays in time.
    EXPECT_EQ(high.size(), 800u);
    EXPECT_TRUE(std::all_of(high.begin(), high.end(), [](float s) { return s == 0.0f; }));
    EXPECT_TRUE(synth::tone(440.0f, 440.0f, -1.0f, 8000, Waveform::sine, 1.0f).empty());
}

TEST(Synth, EnvelopeShapesTheGain) {
    // One second of ones at 1000 Hz: attack 0.1, decay 0.1 to 0.5, release 0.2.
    std::vector<float> pcm(1000, 1.0f);
    // The third value is a level, the others are seconds. Over ones, each sample reads as the gain
    // itself: the release starts at sample 800 from 0.5, so sample 900 has 0.5 * 100 / 200 = 0.25
    // and sample 999 has 0.5 * 1 / 200 = 0.0025.
    synth::apply_envelope(pcm, 1000, {0.1f, 0.1f, 0.5f, 0.2f});
    EXPECT_FLOAT_EQ(pcm[0], 0.0f);
    EXPECT_NEAR(pcm[50], 0.5f, 1e-6);   // half-way up the attack
    EXPECT_NEAR(pcm[150], 0.75f, 1e-6); // half-way down the decay
    EXPECT_NEAR(pcm[500], 0.5f, 1e-6);  // sustain
    EXPECT_NEAR(pcm[900], 0.25f, 1e-6); // half-way through the release
    EXPECT_NEAR(pcm[999], 0.0025f, 1e-6);
}

TEST(Synth, NoiseIsSeededBoundedAndDarkenedByBrightness) {
    const std::vector<float> a = synth::noise(0.5f, 8000, 0.8f, 1.0f, 42);
    EXPECT_EQ(a, synth::noise(0.5f, 8000, 0.8f, 1.0f, 42));
    EXPECT_NE(a, synth::noise(0.5f, 8000, 0.8f, 1.0f, 43));
    double sum = 0.0;
    for (float s : a) {
        ASSERT_LE(std::abs(s), 0.8f);
        sum += s;
    }
    EXPECT_NEAR(sum / a.size(), 0.0, 0.05);

    // Mean step between neighbours: white noise jumps, low-passed noise drifts.
    auto roughness = [](const std::vector<float>& pcm) {
        double d = 0.0;
        for (std::size_t i = 1; i < pcm.size(); ++i)
            d += std::abs(pcm[i] - pcm[i - 1]);
        return d / pcm.size();
    };
    // Length, rate, amplitude and seed match those of a, so brightness alone accounts for the
    // difference.
    EXPECT_LT(roughness(synth::noise(0.5f, 8000, 0.8f, 0.05f, 42)), roughness(a) / 10);
}

TEST(Synth, MixingGrowsAndClamps) {
    std::vector<float> dst = {0.5f, 0.5f};
    // Mixing starts at sample 1 with gain 1: 0.5 + 0.75 = 1.25 is kept as it is, and the
    // destination grows by two samples. Limiting is left to clamp, so several sounds can be summed
    // before any peak is cut.
    synth::mix_into(dst, std::vector<float>{0.75f, 0.75f, 0.75f}, 1.0f, 1);
    EXPECT_EQ(dst, (std::vector<float>{0.5f, 1.25f, 0.75f, 0.75f}));
    synth::clamp(dst);
    EXPECT_EQ(dst, (std::vector<float>{0.5f, 1.0f, 0.75f, 0.75f}));
}

TEST(Synth, PlaceholderSoundsAreAudibleUnclippedAndEndQuietly) {
    // A frequency of 0 is a rest: it takes its time in the melody without sounding.
    const Note notes[] = {{523.25f, 0.1f}, {0.0f, 0.05f}, {659.25f, 0.1f}};
    for (std::shared_ptr<AudioClip> clip : {synth_click(), synth_shot(), synth_roar(),
                                            synth_roar(22050, 50.0f, 3), synth_melody("jingle", notes)}) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.02);
        EXPECT_LT(clip->length(), 2.0);
        std::span<const float> pcm = clip->pcm_float();
        float peak = 0.0f;
        for (float s : pcm)
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_LT(std::abs(pcm.back()), 0.01f); // no click at the end
    }
    EXPECT_NEAR(synth_melody("jingle", notes)->length(), 0.25, 1e-3);
}

TEST(Clip, DeferredClipKnowsItsLengthAndMakesItsSamplesOnceOnFirstRead) {
    int calls = 0;
    // The counter covers all clips in the process, so only its growth can be checked.
    const std::uint64_t before = AudioClip::rendered_count();
    // Three frames in two channels, so the callback must return six values.
    auto clip = make_deferred_clip("later", 8000, 2, 3, [&] {
        ++calls;
        return std::vector<float>{0.5f, -0.5f, 1.0f, -1.0f, 0.0f, 0.25f};
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 3u);
    EXPECT_DOUBLE_EQ(clip->length(), 3.0 / 8000);
    EXPECT_EQ(clip->format(), SampleFormat::float32);
    EXPECT_FALSE(clip->rendered());
    EXPECT_EQ(calls, 0);

    // This first read runs the callback; the pcm_float call further down has to find the samples
    // already made, leaving calls at 1.
    EXPECT_EQ(clip->to_int16(), (std::vector<std::int16_t>{16384, -16384, 32767, -32767, 0, 8192}));
    EXPECT_TRUE(clip->rendered());
    EXPECT_EQ(clip->pcm_float().size(), 6u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AudioClip::rendered_count(), before + 1);

    ExpectBadData bad;
    // Three channels are refused when the clip is made, without waiting for a first read.
    EXPECT_EQ(make_deferred_clip("x", 8000, 3, 1, [] { return std::vector<float>(3); }), nullptr);
    EXPECT_EQ(bad.reports().size(), 1u);
}

// Lengths in frames worked out by hand from each sound's description (seconds x rate, rounded).
TEST(Synth, PlaceholderLengthsAreKnownBeforeTheSamplesAndMatchThem) {
    const Note notes[] = {{523.25f, 0.1f}, {0.0f, 0.05f}, {659.25f, 0.1f}};
    const struct {
        std::shared_ptr<AudioClip> clip;
        std::size_t frames;
    } cases[] = {
        {synth_click(), 1323},                                // 0.03 s at 44100
        {synth_shot(), 17640},                                // the 0.4 s crack outlasts the thump
        {synth_roar(22050, 50.0f, 3), 26460},                 // 1.2 s
        {synth_melody("jingle", notes), 4410 + 2205 + 4410},  // note by note
        {synth_tone("beep", 440.0f, 0.25f, 22050), 5513},     // 5512.5 rounds up
        {synth_noise("hiss", 0.5f, 8000), 4000},              //
        {renamed_clip(synth_roar(8000), "Sound_Steg"), 9600}, // a renamed clip keeps its length
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.clip, nullptr);
        SCOPED_TRACE(c.clip->name());
        // Has to come before pcm_float, which renders the clip. The promised frame count is read
        // first and then compared with the samples really made.
        EXPECT_FALSE(c.clip->rendered());
        EXPECT_EQ(c.clip->samples(), c.frames);
        EXPECT_EQ(c.clip->pcm_float().size(), c.frames);
    }
    // Index 6 is the renamed roar; a case inserted before it moves the index. The comparison with
    // a newly made roar also needs the synthesizer to give the same samples every time.
    EXPECT_EQ(cases[6].clip->name(), "Sound_Steg");
    EXPECT_EQ(cases[6].clip->to_float(), synth_roar(8000)->to_float());
}

TEST(Synth, BadRateIsReported) {
    ExpectBadData bad;
    // The refusal of a zero rate has to pass through the synthesizer as null and a single report.
    EXPECT_EQ(synth_tone("x", 440.0f, 0.1f, 0), nullptr);
    EXPECT_EQ(bad.reports().size(), 1u);
}

} // namespace
} // namespace tf
