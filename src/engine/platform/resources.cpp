/*
 * Finds text assets under a content folder and reads them whole. A name is checked before it
 * becomes part of a path, then tried bare and with each extension until a regular file turns up.
 * default_content_root() chooses a folder from the environment or from places relative to the
 * running executable. Failed loads give nullopt with a log entry or report, whereas resolve() is
 * silent when a valid name has no file.
 */
#include "engine/platform/resources.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

// Where the installed content lies relative to the program's folder (set by the build from the
// install layout).
#ifndef TF_CONTENT_FROM_BIN
#define TF_CONTENT_FROM_BIN "../share/tuskfallow"
#endif

namespace tf {
namespace {

bool is_file(const std::filesystem::path& path) {
    // With an error_code, a query that fails, as on a folder without access, gives false instead
    // of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Names are shown in errors; keep control characters out of the log.
std::string shown_name(std::string_view name) {
    std::string out;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // be replaced as well.
    for (char c : name)
        out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return out;
}

} // namespace

bool is_valid_resource_name(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Only a whole part equal to ".." is refused, so "a..b/c" passes and "a/../b" does not. For
    // the last part, min() turns npos into the size, and start then moves past it, which ends the
    // loop.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        if (name.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

Resources::Resources(std::filesystem::path content_root) : root_(std::move(content_root)) {}

std::optional<std::filesystem::path> Resources::resolve(std::string_view name,
                                                        std::span<const std::string_view> extensions) const {
    if (!is_valid_resource_name(name)) {
        report_bad_data("resources", "refused asset name '" + shown_name(name) + "'");
        return std::nullopt;
    }
    const std::filesystem::path bare = root_ / std::filesystem::path(std::string(name));
    if (is_file(bare)) return bare;
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = bare;
        // Appends to the file name itself, so "a.b" becomes "a.b.txt"; replace_extension would
        // drop the ".b".
        candidate += std::string(extension);
        if (is_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::load_text(std::string_view name) const {
    // resolve() makes the same check, but its nullopt would also be logged below as a missing
    // asset.
    if (!is_valid_resource_name(name)) {
        report_bad_data("resources", "refused asset name '" + shown_name(name) + "'");
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> path = resolve(name, text_extensions);
    if (!path) {
        log_warn("resources: no text asset '{}' under {}", name, root_.string());
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in.is_open()) {
        report_bad_data(path->string(), "cannot open the file");
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        report_bad_data(path->string(), "cannot read the file");
        return std::nullopt;
    }
    return text;
}

std::filesystem::path default_content_root() {
    if (const char* env = std::getenv("TUSKFALLOW_CONTENT"); env && *env) {
        if (is_folder(env)) return env;
        log_warn("TUSKFALLOW_CONTENT={} is not a folder; looking elsewhere", env);
    }
    std::error_code ec;
    // On Linux this link names the running executable, so the search does not depend on the
    // working directory. Only when it cannot be read is a path relative to that directory
    // returned.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "content";
    const std::filesystem::path bin = exe.parent_path();
    // Installed: the data folder of the install prefix, found from the program's own place so the
    // tree can move. In a build folder the build links content/ in beside the game and one level
    // above the test and benchmark programs.
    const std::filesystem::path installed = (bin / TF_CONTENT_FROM_BIN).lexically_normal();
    // The first existing folder wins, so content beside the executable takes precedence over an
    // installed copy.
    for (const auto& candidate : {bin / "content", installed, bin.parent_path() / "content"}) {
        if (is_folder(candidate)) {
            log_info("content: {}", candidate.string());
            return candidate;
        }
    }
    log_warn("no content folder next to {} or in {}; set TUSKFALLOW_CONTENT", bin.string(),
             installed.string());
    return installed;
}

} // namespace tf
