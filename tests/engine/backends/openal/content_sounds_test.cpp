// The committed sound files: every sound the registry and the guns name is there, its header
// agrees with the index, and it decodes to an audible sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/sound_index.hpp"
#include "engine/backends/openal/sound_file.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

// Looks up a fixed list of names in the sound index, then compares each entry first with the
// file's header and then with the decoded samples, whose peak and average level must lie in an
// audible, unclipped range.
TEST(ContentSounds, EveryNamedSoundIsAFileThatMatchesTheIndex) {
    test::install_failure_hooks();
    const SoundIndex index = SoundIndex::read(default_sounds_folder());
    const char* names[] = {"Sound_Menu",          "Sound_LevelSel",    "Sound_LeveFail",
                           "Sound_Levelcomplete", "Sound_Button",      "Sound_Win",
                           "Sound_GunUpgrade",    "Sound_Forest",      "Sound_Desert",
                           "Sound_BeforeFire",    "Sound_AfterFire",   "Sound_DinoAttack",
                           "Sound_DinoWalkGrass", "Sound_DinoWalkMud", "Sound_VehicleMovement",
                           "Sound_Brake",         "Sound_Carnotaurus", "Sound_Para",
                           "Sound_Steg",          "Sound_Tric",        "Sound_tirano",
                           "Sound_Zoom",          "Sound_DinoHurt",    "Gun_Sniper_Fire",
                           "Gun_Sniper_Ready",    "Gun_Sniper_Reload", "Gun_Assault_Fire",
                           "Gun_Assault_Ready",   "Gun_Assault_Reload"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const SoundEntry* entry = index.find(name);
        // The entry is dereferenced below, so a missing name ends the whole test and later names
        // go unchecked.
        ASSERT_NE(entry, nullptr);
        const auto path = index.folder() / entry->file;
        EXPECT_EQ(read_clip_format(path), entry->format);
        auto clip = load_clip(path);
        ASSERT_TRUE(clip);
        // Counts what was really decoded, which catches a file whose header promises more frames
        // than it holds.
        EXPECT_EQ(clip->samples(), entry->format.frames);
        const auto pcm = clip->to_float();
        float peak = 0;
        double energy = 0;
        for (float v : pcm) {
            peak = std::max(peak, std::abs(v));
            // Squares are summed in double so that small ones are not lost against a large running
            // total.
            energy += double(v) * v;
        }
        EXPECT_GT(peak, 0.3f);   // loud enough to hear
        EXPECT_LT(peak, 0.999f); // and never clipped
        // Root mean square catches near-silent files that the peak check passes: one sample of 0.5
        // among 44100 zeros gives about 0.0024.
        EXPECT_GT(std::sqrt(energy / pcm.size()), 0.01);
    }
}

} // namespace
} // namespace tf
