#pragma once
// Sound files through libsndfile, next to the OpenAL device that plays them.
//
//   load_clip     decodes a WAV, OGG or FLAC file (bad files are reported and give nullptr)
//   save_wav      writes a clip as 16-bit PCM WAV (content tools, tests)
//   read_clip_format  a file's rate, channels and length from its header alone
//   SoundFileLoader   the engine's ClipLoader over these (handed over by app/backends)

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/clip_loader.hpp"

namespace tf {

/// Decodes a sound file (WAV, OGG Vorbis, FLAC and whatever else libsndfile reads) into a float clip
/// named after the file's stem. Files with more than two channels are mixed down to mono. An
/// unreadable, empty or malformed file is reported as bad data and gives nullptr.
std::shared_ptr<AudioClip> load_clip(const std::filesystem::path& path);

/// Writes the clip as a 16-bit PCM WAV file; false (logged) when the file cannot be written.
bool save_wav(const AudioClip& clip, const std::filesystem::path& path);

/// The format load_clip would give (more than two channels count as one), read from the header
/// without decoding; nullopt, reported as bad data, when the file cannot be opened or is unsupported.
std::optional<ClipFormat> read_clip_format(const std::filesystem::path& path);

class SoundFileLoader final : public ClipLoader {
public:
    std::optional<ClipFormat> read_format(const std::filesystem::path& path) const override {
        return read_clip_format(path);
    }
    std::shared_ptr<AudioClip> decode(const std::filesystem::path& path) const override {
        return load_clip(path);
    }
};

} // namespace tf
