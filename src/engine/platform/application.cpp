/*
 * Decides which links may be opened, where save data goes and which language the device speaks,
 * and passes pause and focus changes to listeners. A link runs from open_url through openable_url,
 * which yields the exact string to open or nullopt, then to the installed opener or, with none
 * set, to spawn_system_opener. Folder and language come from the settings first, then the
 * environment, then fallbacks; the folder is resolved once and kept, the language is looked up on
 * each call. Pause and focus share one listener list and one id counter. No lock guards this
 * state, so calls on one Application must not overlap between threads.
 */
#include "engine/platform/application.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; passing it on lets the spawned opener inherit the
// whole environment.
extern char** environ;

namespace tf {
namespace {

// Folds ASCII only, so the result does not depend on the C locale and bytes above 0x7f pass
// unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only text is folded: prefix must already be lower case, or its capitals never match.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// Refused links are logged; control characters are escaped so a link cannot forge log lines.
std::string printable(std::string_view text) {
    static constexpr std::size_t max_shown = 200;
    std::string out;
    for (char c : text.substr(0, max_shown)) {
        // Plain char may be signed; without the cast a UTF-8 byte would compare as below 0x20 and
        // index hex with a negative number. A newline (0x0a) becomes \x0a, from hex[0] and
        // hex[10].
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > max_shown) out += "...";
    return out;
}

bool is_store_id_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

struct LanguageCode {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes as they appear in POSIX locale names, including the old codes some systems still use.
constexpr LanguageCode language_codes[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},  {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"zh", "Chinese"}, {"hr", "Croatian"},   {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"}, {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},
    {"fil", "Filipino"},  {"fr", "French"},  {"de", "German"},     {"el", "Greek"},      {"he", "Hebrew"},
    {"iw", "Hebrew"},     {"hi", "Hindi"},   {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"},
    {"in", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"ms", "Malay"},   {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"fa", "Persian"},    {"pl", "Polish"},  {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sr", "Serbian"},    {"sk", "Slovak"},  {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"}, {"uk", "Ukrainian"},  {"ur", "Urdu"},       {"vi", "Vietnamese"},
};

std::filesystem::path home_directory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // The lookup can return 0 and still leave found null when the user has no entry, so both are
    // checked. pw_dir points into buffer; the returned path copies it before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::filesystem::path default_data_path() {
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "tuskfallow";
    }
    std::filesystem::path home = home_directory();
    if (!home.empty()) return home / ".local" / "share" / "tuskfallow";
    // The error_code overload reports failure through ec instead of throwing.
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    log_warn("no home folder; saving to {}", (temp / "tuskfallow").string());
    return temp / "tuskfallow";
}

} // namespace

// The character check comes first, so every branch below works on text free of spaces and control
// characters. Bytes above 0x7f pass it.
std::optional<std::string> openable_url(std::string_view url, Platform platform) {
    if (url.empty()) return std::nullopt;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return std::nullopt; // spaces, newlines, control characters
    }

    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (!starts_with_ignoring_case(url, scheme)) continue;
        const std::string_view rest = url.substr(scheme.size());
        // The authority ends at the first slash, question mark or hash, or at the end of the text:
        // "host:80/a?b" gives "host:80".
        const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        // Refuses a port without a host (":80"), an empty user part ("@host") and a user without a
        // host ("user@").
        if (authority.empty() || authority.front() == ':' || authority.front() == '@' ||
            authority.back() == '@')
            return std::nullopt;
        return std::string(url);
    }

    if (starts_with_ignoring_case(url, "market://")) {
        // details?id=ID, optionally with more query parameters (a referrer), or search?q=TEXT with
        // the text percent-encoded; both keep their query on the desktop's web page of the store.
        const std::string_view rest = url.substr(9);
        // Slash, question mark and hash are not in the set, so the text cannot leave the query of
        // the web address it is appended to. The cast is needed because isalnum is undefined for
        // negative values.
        auto query_char = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) ||
                   std::string_view("-._~%+=&").find(c) != std::string_view::npos;
        };
        if (rest.starts_with("search?q=")) {
            const std::string_view q = rest.substr(9);
            if (q.empty() || !std::all_of(q.begin(), q.end(), query_char)) return std::nullopt;
            if (platform == Platform::Android) return std::string(url);
            return "https://play.google.com/store/search?c=apps&q=" + std::string(q);
        }
        static constexpr std::string_view store_query = "details?id=";
        if (!rest.starts_with(store_query)) return std::nullopt;
        const std::string_view query = rest.substr(store_query.size());
        // "a.b&k=v" splits into id "a.b" and extra "&k=v". Without an ampersand, id takes the
        // whole query and extra is empty, which passes its check.
        const std::string_view id = query.substr(0, query.find('&'));
        const std::string_view extra = query.substr(id.size());
        if (id.empty() || !std::all_of(id.begin(), id.end(), is_store_id_char)) return std::nullopt;
        if (!std::all_of(extra.begin(), extra.end(), query_char)) return std::nullopt;
        // Rebuilt rather than copied, so a scheme written in capitals comes out in lower case.
        if (platform == Platform::Android) return "market://details?id=" + std::string(query);
        return "https://play.google.com/store/apps/details?id=" + std::string(query);
    }
    return std::nullopt;
}

std::string language_from_locale(std::string_view locale) {
    // "pt_BR.UTF-8" and "pt-BR" both give "pt"; with no separator the whole name is the code.
    // "C.UTF-8" is cut to "C" and so counts as English.
    const std::size_t end = locale.find_first_of("_.@-");
    const std::string_view code_part = locale.substr(0, end);
    if (code_part.empty() || code_part == "C" || code_part == "POSIX") return "English";
    std::string code;
    for (char c : code_part)
        code += lower(c);
    for (const LanguageCode& entry : language_codes) {
        if (entry.code == code) return std::string(entry.name);
    }
    return "Unknown";
}

bool spawn_system_opener(const std::string& url) {
    // The link is xdg-open's only argument: no shell ever sees it. Output goes to /dev/null so a
    // headless run keeps its stdout for script results.
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies, which must live until
    // posix_spawnp returns.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, so rc rather than errno
    // goes into the message. Success means the opener started, not that the link opened.
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log_warn("open_url: could not start xdg-open: {}", std::generic_category().message(rc));
        return false;
    }
    // Reap the opener when it exits so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

Application::Application(ApplicationSettings settings) : settings_(std::move(settings)) {}

void Application::quit() {
    if (!quit_requested_) log_info("application: quit requested");
    quit_requested_ = true;
}

bool Application::open_url(std::string_view url) {
    std::optional<std::string> target = openable_url(url, settings_.platform);
    if (!target) {
        log_warn("open_url: refused link '{}' (only http, https and store links open)", printable(url));
        return false;
    }
    // The accepted link is logged unescaped, since openable_url has already ruled out control
    // characters.
    log_info("open_url: {}", *target);
    return opener_ ? opener_(*target) : spawn_system_opener(*target);
}

void Application::set_opener(Opener opener) {
    opener_ = std::move(opener);
}

const std::filesystem::path& Application::persistent_data_path() {
    if (!data_path_) {
        // Stored before the folder is created: if creation fails, the error is logged once and
        // later calls return the same path without trying again.
        data_path_ = settings_.data_dir.empty() ? default_data_path() : settings_.data_dir;
        std::error_code ec;
        std::filesystem::create_directories(*data_path_, ec);
        if (ec) log_error("cannot create the data folder {}: {}", data_path_->string(), ec.message());
    }
    return *data_path_;
}

std::string Application::system_language() const {
    if (settings_.language && !settings_.language->empty()) return *settings_.language;
    // POSIX precedence for message language: LC_ALL, then LC_MESSAGES, then LANG; empty means unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first non-empty variable decides, even when its code is not in the table and gives
        // "Unknown".
        if (const char* value = std::getenv(name); value && *value) return language_from_locale(value);
    }
    return "English";
}

void Application::set_paused(bool paused) {
    if (paused_ == paused) return;
    // Set before notify, so a listener that asks is_paused sees the new value.
    paused_ = paused;
    notify(true, paused);
}

void Application::set_focus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    notify(false, focused);
}

int Application::add_pause_listener(StateListener listener) {
    // Ids only count up and are not reused, so a stale id cannot remove a newer listener of either
    // sort.
    listeners_.push_back({next_listener_id_, true, std::move(listener)});
    return next_listener_id_++;
}

int Application::add_focus_listener(StateListener listener) {
    listeners_.push_back({next_listener_id_, false, std::move(listener)});
    return next_listener_id_++;
}

void Application::remove_listener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Application::notify(bool pause, bool value) {
    // A listener may add or remove listeners: call a snapshot, skipping ones removed meanwhile.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
        if (l.pause != pause) continue;
        // Checked against the live list just before each call: if the first listener removes the
        // second, the second is skipped. One added during the loop is not in the snapshot and
        // first hears the next change.
        const bool still_registered = std::any_of(listeners_.begin(), listeners_.end(),
                                                  [&](const Listener& x) { return x.id == l.id; });
        if (still_registered) l.fn(value);
    }
}

} // namespace tf
