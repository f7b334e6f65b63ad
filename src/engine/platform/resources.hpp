#pragma once
// Text assets by name from the content folder.
//
//   Resources               load_text("languageDoc") -> content/languageDoc(.txt|.xml|.json|.tsv|.csv)
//   is_valid_resource_name  the name rules: relative, '/' separated, no "..", no '\\', no NUL
//   default_content_root    $TUSKFALLOW_CONTENT, <exe>/content, <exe>/../share/tuskfallow, <exe>/../content

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tf {

/// True for a relative name of '/'-separated parts without "..", backslashes or NUL.
bool is_valid_resource_name(std::string_view name);

class Resources {
public:
    /// Extensions tried after the bare name, in this order.
    static constexpr std::string_view text_extensions[] = {".txt", ".xml", ".json", ".tsv", ".csv"};

    explicit Resources(std::filesystem::path content_root);

    const std::filesystem::path& root() const { return root_; }

    /// The file for `name`: the bare name first, then each extension in turn; nullopt when none is a
    /// regular file. An invalid name is reported as bad data and gives nullopt.
    std::optional<std::filesystem::path> resolve(std::string_view name,
                                                 std::span<const std::string_view> extensions) const;

    /// The whole text of the asset `name` (see resolve with text_extensions); nullopt when it is
    /// missing (logged as a warning), unreadable or the name is invalid (reported as bad data).
    std::optional<std::string> load_text(std::string_view name) const;

private:
    std::filesystem::path root_;
};

/// The content folder: $TUSKFALLOW_CONTENT, else content/ next to the executable, else the install
/// prefix's share/tuskfallow/ (found from the executable's own path), else content/ one level up
/// (programs in a build folder's subfolders); the install location when none exists.
std::filesystem::path default_content_root();

} // namespace tf
