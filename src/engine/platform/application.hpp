#pragma once
// Application services: what the game asks of the device it runs on.
//
//   ApplicationSettings     platform, data folder, identity, offline flag, language override
//   Application             quit, open a link, persistent data folder, identity, reachability,
//                           device language, pause/focus with listeners, screen sleep timeout
//   language_from_locale    "de_DE.UTF-8" -> "German"
//   openable_url            the link rules of Application::open_url, without opening anything
//   spawn_system_opener     the default opener: xdg-open, no shell

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class Platform { Desktop, Android };

struct ApplicationSettings {
    Platform platform = Platform::Desktop;
    std::filesystem::path data_dir; ///< empty: the XDG data folder (see persistent_data_path)
    std::string identifier = "com.tuskfallow.game";
    std::string product_name = "Tuskfallow";
    std::string version = "1.0";
    bool offline = false;                ///< true: internet_reachable() is false
    std::optional<std::string> language; ///< overrides the device language when set and not empty
};

/// Screen sleep timeout values besides a number of seconds.
struct SleepTimeout {
    static constexpr int never = -1;
    static constexpr int system_setting = -2;
};

/// The link Application::open_url would hand to the system opener for `url` on `platform`, or
/// nullopt when the link is refused. Accepted: http:// and https:// links with a host and no
/// spaces or control characters, and store links "market://details?id=ID[&KEY=VALUE...]" (ID of
/// [A-Za-z0-9._]) and "market://search?q=TEXT" (TEXT percent-encoded), which become the store's web
/// pages on the desktop.
std::optional<std::string> openable_url(std::string_view url, Platform platform);

/// English name of the language of a POSIX locale name ("de_DE.UTF-8" -> "German"); "C", "POSIX"
/// and empty give "English", an unknown language code "Unknown".
std::string language_from_locale(std::string_view locale);

class Application {
public:
    /// Opens a link; returns false when the system could not start it.
    using Opener = std::function<bool(const std::string& url)>;
    using StateListener = std::function<void(bool)>;

    explicit Application(ApplicationSettings settings = {});

    Platform platform() const { return settings_.platform; }
    bool is_android() const { return settings_.platform == Platform::Android; }

    /// Asks the main loop to stop after the current frame.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    /// Opens an accepted link (see openable_url) with the system opener; refused links are logged
    /// and give false, as does an opener that fails.
    bool open_url(std::string_view url);
    /// Replaces the system opener (tests record links instead of starting a browser); an empty
    /// function restores the system opener.
    void set_opener(Opener opener);

    /// Folder for save data and downloads: settings.data_dir, else $XDG_DATA_HOME/tuskfallow, else
    /// ~/.local/share/tuskfallow. Created on first use.
    const std::filesystem::path& persistent_data_path();

    const std::string& identifier() const { return settings_.identifier; }
    const std::string& product_name() const { return settings_.product_name; }
    const std::string& version() const { return settings_.version; }

    /// False in offline runs; otherwise assumed reachable (requests report their own failures).
    bool internet_reachable() const { return !settings_.offline; }
    void set_offline(bool offline) { settings_.offline = offline; }

    /// settings.language when given, else the language of LC_ALL / LC_MESSAGES / LANG.
    std::string system_language() const;

    /// Pause and focus changes reach listeners only when the value changes, after it changed.
    void set_paused(bool paused);
    bool is_paused() const { return paused_; }
    void set_focus(bool focused);
    bool has_focus() const { return focused_; }
    /// Returns an id for remove_listener.
    int add_pause_listener(StateListener listener);
    int add_focus_listener(StateListener listener);
    void remove_listener(int id);

    /// Seconds before the screen dims; SleepTimeout::never or SleepTimeout::system_setting (default).
    int sleep_timeout() const { return sleep_timeout_; }
    void set_sleep_timeout(int value) { sleep_timeout_ = value; }

private:
    struct Listener {
        int id;
        bool pause; // false: focus
        StateListener fn;
    };
    void notify(bool pause, bool value);

    ApplicationSettings settings_;
    Opener opener_;
    std::optional<std::filesystem::path> data_path_;
    bool quit_requested_ = false;
    bool paused_ = false;
    bool focused_ = true;
    int sleep_timeout_ = SleepTimeout::system_setting;
    int next_listener_id_ = 1;
    std::vector<Listener> listeners_;
};

/// Starts xdg-open with the link as its only argument (no shell); false when it cannot be started.
bool spawn_system_opener(const std::string& url);

} // namespace tf
