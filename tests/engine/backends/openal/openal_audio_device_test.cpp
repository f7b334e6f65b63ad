// The real OpenAL backend, run through OpenAL Soft's wave-file writer so that no sound hardware is
// needed and nothing is heard, and the choice of device at start-up.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include "app/backends.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/backends/null/null_audio_device.hpp"
#include "engine/backends/openal/openal_audio_device.hpp"

namespace tf {
namespace {

namespace fs = std::filesystem;

const fs::path& scratch_dir() {
    static const fs::path dir = fs::temp_directory_path() / ("tf_openal_test_" + std::to_string(::getpid()));
    return dir;
}
fs::path mix_file() {
    return scratch_dir() / "mix.wav";
}

// OpenAL Soft reads its configuration once, at the first OpenAL call of the process, so the wave writer
// is chosen before main runs; the configuration file itself is written when the tests start.
[[maybe_unused]] const bool wave_writer_selected = [] {
    const fs::path conf = scratch_dir() / "alsoft.conf";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    return true;
}();

class WaveWriterEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        fs::create_directories(scratch_dir());
        std::ofstream(scratch_dir() / "alsoft.conf")
            << "[general]\ndrivers = wave\n[wave]\nfile = " << mix_file().string() << "\n";
    }
    void TearDown() override { fs::remove_all(scratch_dir()); }
};
[[maybe_unused]] ::testing::Environment* const wave_environment =
    ::testing::AddGlobalTestEnvironment(new WaveWriterEnvironment);

// Waits (bounded) for OpenAL's mixer thread to finish a voice.
bool wait_until_stopped(const AudioDevice& device, VoiceId voice) {
    for (int i = 0; i < 1000 && device.is_playing(voice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !device.is_playing(voice);
}

// Largest absolute sample the wave writer wrote.
float peak_of(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return -1.0f;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    float peak = 0.0f;
    while (sf_count_t got = sf_readf_float(f, block.data(), 4096))
        for (sf_count_t i = 0; i < got * info.channels; ++i)
            peak = std::max(peak, std::abs(block[i]));
    sf_close(f);
    return peak;
}

#define OPEN_OR_SKIP(device)                                                                                 \
    std::unique_ptr<AudioDevice> device = OpenAlAudioDevice::open();                                         \
    if (!device) GTEST_SKIP() << "OpenAL opened no device (wave writer unavailable)"

TEST(OpenAlDevice, VoicesPlayPauseResumeAndStop) {
    OPEN_OR_SKIP(device);
    EXPECT_FALSE(device->is_null());
    EXPECT_NE(device->name().find("OpenAL"), std::string::npos);

    std::shared_ptr<AudioClip> clip = synth_tone("tone", 440.0f, 2.0f, 22050, Waveform::sine, 0.1f);
    VoiceId voice = device->create_voice();
    ASSERT_NE(voice, no_voice);
    device->play(voice); // no clip yet
    EXPECT_FALSE(device->is_playing(voice));

    device->set_clip(voice, clip);
    device->set_loop(voice, true);
    device->play(voice);
    EXPECT_TRUE(device->is_playing(voice));
    device->update(0.016);

    device->pause(voice);
    EXPECT_FALSE(device->is_playing(voice));
    EXPECT_TRUE(device->is_paused(voice));
    device->set_time(voice, 1.5);
    EXPECT_NEAR(device->playback_time(voice), 1.5, 1e-3); // a paused voice holds its time exactly

    device->play(voice); // resumes
    EXPECT_TRUE(device->is_playing(voice));
    EXPECT_GE(device->playback_time(voice), 1.49);

    device->stop(voice);
    EXPECT_FALSE(device->is_playing(voice));
    EXPECT_FALSE(device->is_paused(voice));
    EXPECT_EQ(device->playback_time(voice), 0.0);

    // A stopped voice starts where it was put.
    device->set_time(voice, 1.0);
    EXPECT_DOUBLE_EQ(device->playback_time(voice), 1.0);
    device->play(voice);
    EXPECT_TRUE(device->is_playing(voice));
    EXPECT_GE(device->playback_time(voice), 0.99);
    EXPECT_LT(device->playback_time(voice), 1.9);

    device->set_volume(voice, 3.0f);
    device->set_pitch(voice, 0.0f);
    EXPECT_FLOAT_EQ(device->volume(voice), 1.0f);
    EXPECT_FLOAT_EQ(device->pitch(voice), AudioDevice::min_pitch);
    device->set_listener_volume(-2.0f);
    EXPECT_FLOAT_EQ(device->listener_volume(), 0.0f);

    device->set_clip(voice, synth_click()); // another clip stops the voice
    EXPECT_FALSE(device->is_playing(voice));
    device->destroy_voice(voice);
    EXPECT_EQ(device->voice_count(), 0u);
    EXPECT_FALSE(device->is_playing(voice));
}

TEST(OpenAlDevice, ClipBuffersAreSharedAndFreedWithTheClip) {
    OPEN_OR_SKIP(device);
    auto& al = dynamic_cast<OpenAlAudioDevice&>(*device);
    std::shared_ptr<AudioClip> clip = synth_tone("tone", 440.0f, 1.0f, 22050, Waveform::sine, 0.1f);
    VoiceId a = device->create_voice();
    VoiceId b = device->create_voice();
    device->set_clip(a, clip);
    device->set_clip(b, clip);
    EXPECT_EQ(al.buffer_count(), 0u); // uploaded on first play
    device->play(a);
    device->play(b);
    EXPECT_EQ(al.buffer_count(), 1u);

    device->destroy_voice(a);
    device->set_clip(b, nullptr);
    device->update(0.016);
    EXPECT_EQ(al.buffer_count(), 1u); // the clip still exists, so its buffer stays
    clip.reset();
    device->update(0.016);
    EXPECT_EQ(al.buffer_count(), 0u);

    // A new clip, possibly at the freed clip's address, gets its own buffer.
    std::shared_ptr<AudioClip> other = synth_tone("other", 220.0f, 0.5f, 22050, Waveform::square, 0.1f);
    device->set_clip(b, other);
    device->play(b);
    EXPECT_TRUE(device->is_playing(b));
    EXPECT_EQ(al.buffer_count(), 1u);
}

TEST(OpenAlDevice, ShortClipEndsByItselfAndReachesTheOutput) {
    // Master volume 0 writes silence; master volume 1 writes the tone. Each run reopens the device, which
    // rewrites the wave file.
    for (float master : {0.0f, 1.0f}) {
        {
            OPEN_OR_SKIP(device);
            device->set_listener_volume(master);
            VoiceId voice = device->create_voice();
            device->set_clip(voice, synth_tone("beep", 1000.0f, 0.1f, 44100, Waveform::square, 0.8f));
            device->play(voice);
            ASSERT_TRUE(device->is_playing(voice));
            ASSERT_TRUE(wait_until_stopped(*device, voice));
            EXPECT_EQ(device->playback_time(voice), 0.0);
        } // closing the device finishes the file
        const float peak = peak_of(mix_file());
        if (master == 0.0f)
            EXPECT_LT(peak, 0.01f);
        else
            EXPECT_GT(peak, 0.2f);
    }
}

// Counts the warnings logged while it lives.
class WarningCounter : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> warnings;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level == spdlog::level::warn) warnings.emplace_back(msg.payload.begin(), msg.payload.end());
    }
    void flush_() override {}
};

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<WarningCounter>()), previous_(spdlog::default_logger()) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink_));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    const std::vector<std::string>& warnings() const { return sink_->warnings; }

private:
    std::shared_ptr<WarningCounter> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Whatever device it is, it plays a voice and keeps its clock.
void expect_working(AudioDevice& device) {
    VoiceId voice = device.create_voice();
    ASSERT_NE(voice, no_voice);
    device.set_clip(voice, synth_tone("tone", 440.0f, 1.0f, 22050, Waveform::sine, 0.1f));
    device.play(voice);
    EXPECT_TRUE(device.is_playing(voice));
    device.update(0.25);
    device.stop(voice);
    EXPECT_FALSE(device.is_playing(voice));
    device.set_listener_volume(0.5f);
    EXPECT_FLOAT_EQ(device.listener_volume(), 0.5f);
}

TEST(AudioSystem, HeadlessGetsTheNullDevice) {
    LogCapture log;
    std::unique_ptr<AudioDevice> device = app::open_audio_device(true);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->is_null());
    EXPECT_TRUE(log.warnings().empty());
}

TEST(AudioSystem, WithoutAnOutputFallsBackToTheNullDeviceWithOneWarning) {
    LogCapture log;
    std::unique_ptr<AudioDevice> device =
        app::open_audio_device(false, [] { return std::unique_ptr<AudioDevice>(); });
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->is_null());
    EXPECT_EQ(log.warnings().size(), 1u);
    expect_working(*device);
}

TEST(AudioSystem, NonHeadlessAlwaysGivesAWorkingDevice) {
    std::unique_ptr<AudioDevice> device = app::open_audio_device(false);
    ASSERT_NE(device, nullptr);
    expect_working(*device);
}

} // namespace
} // namespace tf

namespace tf {
namespace {

// Peak of a mono tone mixed by a loopback device with the voice `distance` metres ahead of the
// listener (the world's +z, with the listener looking that way); -1 without loopback devices.
float peak_at_distance(float distance, bool spatial) {
    std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::open_loopback(44100);
    if (!device) return -1.0f;
    device->set_listener_pose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    VoiceId voice = device->create_voice();
    device->set_clip(voice, synth_tone("tone", 440.0f, 0.5f, 44100, Waveform::sine, 0.5f));
    if (spatial) device->set_spatial(voice, true, 1.0f, 100.0f);
    device->set_position(voice, {0, 0, distance});
    device->play(voice);
    float peak = 0.0f;
    for (int block = 0; block < 8; ++block)
        for (float s : device->render(2048))
            peak = std::max(peak, std::abs(s));
    return peak;
}

// Positional voices fall off as min_distance / distance (here 1 / d); the others do not fall off.
TEST(OpenAlDevice, PositionalGainFallsWithDistance) {
    const float near = peak_at_distance(1.0f, true);
    if (near < 0) GTEST_SKIP() << "OpenAL has no loopback device";
    ASSERT_GT(near, 0.05f);
    for (float d : {0.5f, 2.0f, 4.0f, 8.0f}) {
        SCOPED_TRACE(d);
        const float expected = d <= 1.0f ? 1.0f : 1.0f / d; // full gain inside min_distance
        EXPECT_NEAR(peak_at_distance(d, true) / near, expected, 0.05f * expected);
    }
    EXPECT_NEAR(peak_at_distance(8.0f, false) / near, 1.0f, 0.05f);
}

} // namespace
} // namespace tf
