// The sound index and the clips it gives: lengths without opening files, the placeholder when a
// file is missing or bad, and decoding only when samples are read.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/backends.hpp"
#include "audio/sound_manager.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/audio/sound_index.hpp"
#include "engine/backends/null/null_audio_device.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

namespace fs = std::filesystem;

// A loader that serves made-up files and counts what it is asked.
class FakeLoader final : public ClipLoader {
public:
    std::map<std::string, ClipFormat> headers; ///< by file name; absent: unreadable
    bool decodes = true;
    mutable int header_reads = 0;
    mutable int decode_calls = 0;

    std::optional<ClipFormat> read_format(const fs::path& path) const override {
        ++header_reads;
        auto it = headers.find(path.filename().string());
        if (it == headers.end()) {
            report_bad_data(path.string(), "unreadable");
            return std::nullopt;
        }
        return it->second;
    }
    std::shared_ptr<AudioClip> decode(const fs::path& path) const override {
        ++decode_calls;
        auto it = headers.find(path.filename().string());
        if (!decodes || it == headers.end()) {
            report_bad_data(path.string(), "cannot be decoded");
            return nullptr;
        }
        const ClipFormat& f = it->second;
        return make_clip("file", f.sample_rate, f.channels,
                         std::vector<float>(f.frames * static_cast<std::size_t>(f.channels), 0.25f));
    }
};

class SoundIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::install_failure_hooks();
        dir = fs::temp_directory_path() / ("tf_sound_index_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (const char* f : {"roar.wav", "step.wav"})
            std::ofstream(dir / f) << "RIFF";
    }
    void TearDown() override { fs::remove_all(dir); }

    SoundIndex index_of(const std::string& text) { return SoundIndex::parse(text, dir); }
    std::shared_ptr<AudioClip> placeholder = synth_tone("beep", 440, 0.5f, 22050, Waveform::sine, 0.5f);
    fs::path dir;
};

TEST_F(SoundIndexTest, ParsesLinesAndSkipsBadOnes) {
    test::ExpectBadData bad;
    const SoundIndex index = index_of("# comment\n"
                                      "Roar\troar.wav\t22050\t1\t33075\r\n"
                                      "\n"
                                      "Roar\tstep.wav\t22050\t1\t10\n"      // listed twice
                                      "Few\troar.wav\t22050\t1\n"           // a column short
                                      "Rate\troar.wav\t10\t1\t100\n"        // rate out of range
                                      "Chan\troar.wav\t22050\t3\t100\n"     // three channels
                                      "Empty\troar.wav\t22050\t1\t0\n"      // no frames
                                      "Num\troar.wav\t22050\t1\t12x\n"      // not a number
                                      "Up\t../secret.wav\t22050\t1\t100\n"  // leaves the folder
                                      "Deep\tsub/roar.wav\t22050\t1\t100\n" // not a plain file name
                                      "Abs\t/etc/passwd\t22050\t1\t100\n"   // absolute
                                      "Step\tstep.wav\t44100\t2\t4410");
    EXPECT_EQ(index.size(), 2u);
    ASSERT_NE(index.find("Roar"), nullptr);
    EXPECT_EQ(index.find("Roar")->file, "roar.wav");
    EXPECT_EQ(index.find("Roar")->format, (ClipFormat{22050, 1, 33075}));
    EXPECT_EQ(index.find("Step")->format, (ClipFormat{44100, 2, 4410}));
    EXPECT_EQ(bad.reports().size(), 9u);
    EXPECT_TRUE(bad.any_contains("line 4"));
    EXPECT_TRUE(bad.any_contains("line 11"));
}

TEST_F(SoundIndexTest, AMissingIndexIsEmpty) {
    EXPECT_EQ(SoundIndex::read(dir / "nowhere").size(), 0u);
}

// Without a loader the clip has the index's length and nothing is opened or made.
TEST_F(SoundIndexTest, LengthsComeFromTheIndexAlone) {
    const SoundIndex index = index_of("Roar\troar.wav\t22050\t1\t33075\n");
    auto clip = load_sound(index, "Roar", nullptr, placeholder);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Roar");
    EXPECT_DOUBLE_EQ(clip->length(), 1.5);
    EXPECT_FALSE(clip->rendered());
}

// A loader checks the header at once and decodes only when the samples are read.
TEST_F(SoundIndexTest, AFileIsDecodedOnFirstUse) {
    auto loader = std::make_shared<FakeLoader>();
    loader->headers["roar.wav"] = {22050, 1, 2205};
    auto clip = load_sound(index_of("Roar\troar.wav\t22050\t1\t2205\n"), "Roar", loader, placeholder);
    EXPECT_EQ(loader->header_reads, 1);
    EXPECT_EQ(loader->decode_calls, 0);
    ASSERT_EQ(clip->pcm_float().size(), 2205u);
    EXPECT_FLOAT_EQ(clip->pcm_float()[100], 0.25f); // the file's samples, not the placeholder's
    EXPECT_EQ(loader->decode_calls, 1);
}

// Each way a sound can be missing or bad gives the placeholder under the sound's name.
TEST_F(SoundIndexTest, MissingOrBadFilesFallBackToThePlaceholder) {
    auto loader = std::make_shared<FakeLoader>();
    loader->headers["roar.wav"] = {22050, 1, 999}; // disagrees with the index
    const SoundIndex index = index_of("Roar\troar.wav\t22050\t1\t2205\n"
                                      "Gone\tgone.wav\t22050\t1\t2205\n"
                                      "Step\tstep.wav\t22050\t1\t2205\n"); // unreadable header
    struct Case {
        const char* name;
        bool reported; // bad data (a missing file or entry is only a warning)
    };
    for (const Case& c :
         {Case{"NotListed", false}, Case{"Gone", false}, Case{"Roar", true}, Case{"Step", true}}) {
        SCOPED_TRACE(c.name);
        test::ExpectBadData bad;
        auto clip = load_sound(index, c.name, loader, placeholder);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_DOUBLE_EQ(clip->length(), placeholder->length());
        EXPECT_EQ(bad.reports().size(), c.reported ? 1u : 0u);
    }
}

// A file whose header reads but whose samples do not plays the placeholder's samples, fitted to
// the promised length.
TEST_F(SoundIndexTest, AFileThatFailsToDecodePlaysThePlaceholder) {
    auto loader = std::make_shared<FakeLoader>();
    loader->headers["roar.wav"] = {22050, 1, 22050};
    loader->decodes = false;
    auto clip = load_sound(index_of("Roar\troar.wav\t22050\t1\t22050\n"), "Roar", loader, placeholder);
    test::ExpectBadData bad;
    const auto samples = clip->to_float();
    ASSERT_EQ(samples.size(), 22050u);
    const auto beep = placeholder->to_float();
    EXPECT_EQ(samples[1000], beep[1000]);
    EXPECT_EQ(samples[20000], 0.0f); // past the half-second placeholder: silence
    EXPECT_EQ(bad.reports().size(), 1u);
}

// A headless start has no loader; even a game given one with the silent device opens headers but
// never decodes or makes a sample.
TEST(SoundRegistry, AHeadlessStartDecodesNothing) {
    EXPECT_EQ(app::headless_backends(true).clip_loader, nullptr);

    // The headers say what the index says, as the real files do.
    auto loader = std::make_shared<FakeLoader>();
    const SoundIndex index = SoundIndex::read(default_sounds_folder());
    for (const auto& entry : fs::directory_iterator(default_sounds_folder()))
        if (const SoundEntry* e = index.find(entry.path().stem().string()))
            loader->headers[entry.path().filename().string()] = e->format;

    EngineBackends b = test::headless_backends();
    b.clip_loader = loader;
    test::install_failure_hooks();
    Engine engine(std::move(b));
    const std::uint64_t before = AudioClip::rendered_count();
    Sound_Manager& registry = prefabs::build_persistent_sound_objects();
    for (int i = 0; i < 10; ++i)
        engine.step(1.0 / 60);
    registry.Sound_Menu->Play();
    registry.Sound_Carnotaurus->Play();
    for (int i = 0; i < 10; ++i)
        engine.step(1.0 / 60);
    EXPECT_EQ(loader->header_reads, 23);
    EXPECT_EQ(loader->decode_calls, 0);
    EXPECT_EQ(AudioClip::rendered_count(), before);
    EXPECT_EQ(registry.Sound_Menu->clip()->name(), "Sound_Menu");
    EXPECT_DOUBLE_EQ(registry.Sound_Menu->clip()->length(), 8.0);
}

} // namespace
} // namespace tf
