#pragma once
// Sound files through libsndfile, next to the OpenAL device that plays them.
//
//   load_clip     decodes a WAV, OGG or FLAC file (bad files are reported and give nullptr)
//   save_wav      writes a clip as 16-bit PCM WAV (content tools, tests)

#include <filesystem>
#include <memory>

#include "engine/audio/audio_clip.hpp"

namespace tf {

/// Decodes a sound file (WAV, OGG Vorbis, FLAC and whatever else libsndfile reads) into a float clip
/// named after the file's stem. Files with more than two channels are mixed down to mono. An
/// unreadable, empty or malformed file is reported as bad data and gives nullptr.
std::shared_ptr<AudioClip> load_clip(const std::filesystem::path& path);

/// Writes the clip as a 16-bit PCM WAV file; false (logged) when the file cannot be written.
bool save_wav(const AudioClip& clip, const std::filesystem::path& path);

} // namespace tf
