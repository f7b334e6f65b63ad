/*
 * Reads the tab-separated sound index into a map from name to file and format, and makes clips
 * from its entries. SoundIndex::read checks the file and passes its text to parse, which drops bad
 * lines one by one. load_sound then looks a name up, checks what it can at once and leaves
 * decoding to a lambda. That lambda always returns exactly the indexed number of samples, because
 * the clip's length was announced before anything was decoded.
 */
#include "engine/audio/sound_index.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/audio_synth.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/resources.hpp"

namespace tf {
namespace {

// An index is a few lines per sound; anything far larger is not one.
constexpr std::uintmax_t kMaxIndexBytes = 1 << 20;

// The whole field must be the number: "44100Hz", an empty field, surrounding spaces and values too
// large for T all fail.
template <class T> bool parse_number(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Empty fields are kept, so two tabs in a row still count as a column and a line without tabs
// gives one part. The parts are views into `line` and must not outlive its text.
std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (true) {
        std::size_t tab = line.find('\t', at);
        parts.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos) break;
        at = tab + 1;
    }
    return parts;
}

bool valid_format(const ClipFormat& f) {
    return f.sample_rate >= AudioClip::min_rate && f.sample_rate <= AudioClip::max_rate && f.channels >= 1 &&
           f.channels <= AudioClip::max_channels && f.frames > 0;
}

/// `samples` (interleaved, `channels` wide) cut or padded with silence to `frames` frames.
std::vector<float> fitted(std::vector<float> samples, int channels, std::size_t frames) {
    // Sizes count single floats: 100 stereo frames are 200 samples.
    samples.resize(frames * static_cast<std::size_t>(channels), 0.0f);
    return samples;
}

} // namespace

SoundIndex SoundIndex::read(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "index.tsv";
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The error_code overloads report a missing file without throwing. ec is tested first because
    // the second call overwrites it.
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        log_warn("sounds: no index at {}; every sound uses its placeholder", file.string());
        SoundIndex none;
        none.folder_ = folder;
        return none;
    }
    // Checked before reading, so an oversized file is never pulled into memory. Exactly 1048576
    // bytes still passes.
    if (size > kMaxIndexBytes) {
        report_bad_data(file.string(), "is larger than 1 MiB; no sound file is used");
        SoundIndex none;
        none.folder_ = folder;
        return none;
    }
    // Binary mode keeps any carriage returns; parse strips them from line ends.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), folder, file.string());
}

SoundIndex SoundIndex::parse(std::string_view text, const std::filesystem::path& folder,
                             std::string_view where) {
    SoundIndex index;
    index.folder_ = folder;
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so reported numbers match a text editor's.
        ++number;
        // A last line without a newline gives npos: substr then takes all the rest, and text
        // becomes empty, which ends the loop.
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const std::string at = std::string(where) + " line " + std::to_string(number);
        const auto parts = split_tabs(line);
        SoundEntry entry;
        // The count is tested first because the later tests index into parts. A trailing tab makes
        // a sixth, empty part and fails the line.
        if (parts.size() != 5 || parts[0].empty() || !parse_number(parts[2], entry.format.sample_rate) ||
            !parse_number(parts[3], entry.format.channels) || !parse_number(parts[4], entry.format.frames)) {
            report_bad_data(at, "expected name, file, rate, channels and frames separated by tabs");
            continue;
        }
        if (!is_valid_resource_name(parts[1]) || parts[1].find('/') != std::string_view::npos) {
            report_bad_data(at, "the file must be a plain file name in the sounds folder");
            continue;
        }
        if (!valid_format(entry.format)) {
            report_bad_data(at, "unsupported format: " + std::to_string(entry.format.channels) +
                                    " channels at " + std::to_string(entry.format.sample_rate) + " Hz, " +
                                    std::to_string(entry.format.frames) + " frames");
            continue;
        }
        entry.file = std::string(parts[1]);
        // emplace leaves an existing entry untouched, which is what makes the first line win.
        if (!index.entries_.emplace(std::string(parts[0]), std::move(entry)).second)
            report_bad_data(at,
                            "sound \"" + std::string(parts[0]) + "\" is listed twice; the first line holds");
    }
    return index;
}

// The map's std::less<> allows lookup by string_view without building a string. The pointer refers
// into the map, so it must not outlive the index.
const SoundEntry* SoundIndex::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::filesystem::path default_sounds_folder() {
    return default_content_root() / "sounds";
}

std::shared_ptr<AudioClip> load_sound(const SoundIndex& index, std::string_view name,
                                      std::shared_ptr<const ClipLoader> loader,
                                      std::shared_ptr<AudioClip> placeholder) {
    TF_ASSERT(placeholder != nullptr, "load_sound needs a placeholder");
    const std::string clip_name(name);
    auto fallback = [&](std::string_view why) {
        log_warn("sounds: {} {}; using its placeholder", clip_name, why);
        return renamed_clip(placeholder, clip_name);
    };
    const SoundEntry* entry = index.find(name);
    if (!entry) return fallback("is not in the sound index");
    const std::filesystem::path path = index.folder() / entry->file;
    std::error_code ec;
    // Checked even without a loader, so a silent run falls back for a missing file as well. A
    // placeholder returned from here on down to the lambda keeps its own length, not the indexed
    // one.
    if (!std::filesystem::is_regular_file(path, ec)) return fallback("has no file (" + path.string() + ")");
    const ClipFormat format = entry->format;
    if (loader) {
        // The loader reports a header it cannot read; a mismatch is reported here. One line each.
        const std::optional<ClipFormat> header = loader->read_format(path);
        if (!header) return renamed_clip(placeholder, clip_name);
        // The frame count is compared too, so a file that is one frame off its index line is
        // refused.
        if (*header != format) {
            report_bad_data(path.string(),
                            "does not match its line in the sound index; its placeholder plays");
            return renamed_clip(placeholder, clip_name);
        }
    }
    // Runs when the samples are first needed. It holds copies and shared pointers rather than
    // `entry`, so the index may be gone by then.
    auto render = [loader, path, format, placeholder, clip_name]() -> std::vector<float> {
        std::shared_ptr<AudioClip> clip = loader ? loader->decode(path) : nullptr;
        // The decoded frame count is not compared; fitted() cuts or pads any difference.
        if (clip && clip->sample_rate() == format.sample_rate && clip->channels() == format.channels)
            return fitted(clip->to_float(), format.channels, format.frames);
        // A null clip gets no report here, as decode reports its own failures and having no loader
        // is not an error.
        if (clip)
            report_bad_data(path.string(),
                            "decodes to another format than its header; its placeholder plays");
        // Samples of another rate or channel count would play at the wrong speed or with channels
        // mixed up, so silence of the indexed length replaces them.
        if (placeholder->sample_rate() == format.sample_rate && placeholder->channels() == format.channels)
            return fitted(placeholder->to_float(), format.channels, format.frames);
        return std::vector<float>(format.frames * static_cast<std::size_t>(format.channels), 0.0f);
    };
    return make_deferred_clip(clip_name, format.sample_rate, format.channels, format.frames,
                              std::move(render));
}

} // namespace tf
