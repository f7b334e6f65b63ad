#pragma once
// ClipLoader: the backend that reads sound files, handed to the engine with the other backends.
//
//   ClipFormat       rate, channels and length in frames of a sound file
//   ClipLoader       read_format(path) reads only the file's header; decode(path) reads the samples
//
// A run without a loader (headless) never opens a sound file: clip lengths then come from the
// sound index alone (sound_index.hpp). The OpenAL backend's loader reads through libsndfile.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio_clip.hpp"

namespace tf {

struct ClipFormat {
    int sample_rate = 0;
    int channels = 0;
    std::size_t frames = 0;
    bool operator==(const ClipFormat&) const = default;
};

class ClipLoader {
public:
    virtual ~ClipLoader() = default;
    /// The file's format from its header alone; nullopt (reported as bad data) when it cannot be read.
    virtual std::optional<ClipFormat> read_format(const std::filesystem::path& path) const = 0;
    /// The whole file decoded; nullptr (reported as bad data) when it cannot be.
    virtual std::shared_ptr<AudioClip> decode(const std::filesystem::path& path) const = 0;
};

} // namespace tf
