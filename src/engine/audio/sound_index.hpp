#pragma once
// The sound files of the content folder and the index that describes them.
//
//   SoundIndex         content/sounds/index.tsv: one line per sound, "name<TAB>file<TAB>rate<TAB>
//                      channels<TAB>frames"; '#' starts a comment line. Bad lines are reported and
//                      skipped; a missing index is an empty one (logged once by the caller's use)
//   load_sound         the clip of a named sound: a deferred clip of the length the index gives,
//                      decoded from its file on first use, or `placeholder` (with one log line)
//                      when the sound is not indexed, its file is missing, or its header does not
//                      match the index
//
// Lengths never need the file: without a loader nothing is opened, so a headless run reads only
// the index. With a loader the header is checked at once and the samples are decoded when a
// device first reads them; a file that fails to decode then plays the placeholder's samples
// (fitted to the indexed length, silence where they do not reach), reported once.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/clip_loader.hpp"

namespace tf {

struct SoundEntry {
    std::string file; ///< relative to the index's folder
    ClipFormat format;
};

class SoundIndex {
public:
    SoundIndex() = default;
    /// Reads `folder`/index.tsv; an unreadable or missing index gives an empty one (logged).
    static SoundIndex read(const std::filesystem::path& folder);
    /// Parses index text; `where` names it in bad-data reports.
    static SoundIndex parse(std::string_view text, const std::filesystem::path& folder,
                            std::string_view where = "sound index");

    const SoundEntry* find(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, SoundEntry, std::less<>> entries_;
};

/// The sounds folder of the content: <content root>/sounds.
std::filesystem::path default_sounds_folder();

/// The named sound as described above; `loader` may be null (nothing is opened), `placeholder`
/// must not be. The clip is named `name`.
std::shared_ptr<AudioClip> load_sound(const SoundIndex& index, std::string_view name,
                                      std::shared_ptr<const ClipLoader> loader,
                                      std::shared_ptr<AudioClip> placeholder);

} // namespace tf
