/*
 * Turns sound files into clips and clips into WAV files through libsndfile. Loading checks the
 * header's channels and rate, then decodes floats block by block until the decoder gives no more;
 * the format query makes similar checks and stops at the header. Failures are logged and returned
 * as null, nullopt or false, and the handle closes itself on every return.
 */
#include "engine/backends/openal/sound_file.hpp"

#include <string>
#include <vector>

#include <sndfile.h>

#include "engine/core/log.hpp"

namespace tf {
namespace {

// Closes a libsndfile handle on every path out of load_clip.
struct SndFileCloser {
    // unique_ptr skips this for a null handle, so a failed sf_open closes nothing.
    void operator()(SNDFILE* f) const { sf_close(f); }
};

} // namespace

std::shared_ptr<AudioClip> load_clip(const std::filesystem::path& path) {
    const std::string where = "sound file " + path.string();
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // Without a handle to ask, a null argument gives the reason for the failed open.
        report_bad_data(where, std::string("cannot be decoded: ") + sf_strerror(nullptr));
        return nullptr;
    }
    // Comes before the block is sized, and ensures that the mixdown below never divides by zero
    // channels.
    if (info.channels < 1 || info.samplerate < AudioClip::min_rate || info.samplerate > AudioClip::max_rate) {
        report_bad_data(where, "unsupported format: " + std::to_string(info.channels) + " channels at " +
                                   std::to_string(info.samplerate) + " Hz");
        return nullptr;
    }

    // Read in blocks until the decoder runs dry rather than trusting the header's frame count, so a
    // lying header cannot make us allocate a huge buffer.
    const std::size_t in_channels = static_cast<std::size_t>(info.channels);
    const bool mix_down = info.channels > AudioClip::max_channels;
    const int out_channels = mix_down ? 1 : info.channels;
    constexpr sf_count_t block_frames = 4096;
    std::vector<float> block(static_cast<std::size_t>(block_frames) * in_channels);
    std::vector<float> pcm;
    for (;;) {
        sf_count_t got = sf_readf_float(file.get(), block.data(), block_frames);
        // Zero can mean the end or an error; sf_error() after the loop tells them apart.
        if (got <= 0) break;
        const std::size_t n = static_cast<std::size_t>(got);
        if (!mix_down) {
            // Copies only the frames just read, as a short block still has older samples behind
            // them.
            pcm.insert(pcm.end(), block.begin(),
                       block.begin() + static_cast<std::ptrdiff_t>(n * in_channels));
            continue;
        }
        for (std::size_t f = 0; f < n; ++f) {
            // The mean, not the sum, keeps the result within the range of its inputs: 0.6 in one
            // of six channels and silence in the others give 0.1.
            float sum = 0.0f;
            for (std::size_t c = 0; c < in_channels; ++c)
                sum += block[f * in_channels + c];
            pcm.push_back(sum / static_cast<float>(in_channels));
        }
    }
    // An error midway discards what was already decoded, so a damaged file gives no partial clip.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        report_bad_data(where, std::string("decoding failed: ") + sf_strerror(file.get()));
        return nullptr;
    }
    if (pcm.empty()) {
        report_bad_data(where, "contains no samples");
        return nullptr;
    }
    if (mix_down) log_info("{}: {} channels mixed down to mono", where, info.channels);
    return std::make_shared<AudioClip>(path.stem().string(), info.samplerate, out_channels, std::move(pcm));
}

// The length is what the header claims, while load_clip() counts what it decodes, so the two can
// differ.
std::optional<ClipFormat> read_clip_format(const std::filesystem::path& path) {
    const std::string where = "sound file " + path.string();
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        report_bad_data(where, std::string("cannot be read: ") + sf_strerror(nullptr));
        return std::nullopt;
    }
    if (info.channels < 1 || info.samplerate < AudioClip::min_rate || info.samplerate > AudioClip::max_rate ||
        info.frames <= 0) {
        report_bad_data(where, "unsupported format: " + std::to_string(info.channels) + " channels at " +
                                   std::to_string(info.samplerate) + " Hz, " + std::to_string(info.frames) +
                                   " frames");
        return std::nullopt;
    }
    // Must follow the same rule as out_channels in load_clip(): six channels count as 1, two stay
    // 2.
    const int channels = info.channels > AudioClip::max_channels ? 1 : info.channels;
    return ClipFormat{info.samplerate, channels, static_cast<std::size_t>(info.frames)};
}

bool save_wav(const AudioClip& clip, const std::filesystem::path& path) {
    SF_INFO info{};
    info.samplerate = clip.sample_rate();
    info.channels = clip.channels();
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        log_error("cannot write sound file {}: {}", path.string(), sf_strerror(nullptr));
        return false;
    }
    const std::vector<std::int16_t> pcm = clip.to_int16();
    const sf_count_t frames = static_cast<sf_count_t>(clip.samples());
    // Counted in frames: 100 stereo frames hand over 200 shorts and expect 100 back.
    if (sf_writef_short(file.get(), pcm.data(), frames) != frames) {
        log_error("cannot write sound file {}: {}", path.string(), sf_strerror(file.get()));
        return false;
    }
    return true;
}

} // namespace tf
