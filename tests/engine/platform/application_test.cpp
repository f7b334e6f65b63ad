// Application services: which links open, device language, data folder, pause/focus listeners.
#include "engine/platform/application.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace tf {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    // Copies the current value of each listed variable before the test changes it. getenv returns
    // null for an unset variable, kept as nullopt so that the destructor can tell "was unset" from
    // "was empty". Only the names given here are put back, so a test must list every variable it
    // passes to set() or unset(), or the change stays for the tests that follow.
    explicit EnvGuard(std::vector<std::string> names) {
        for (const std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            // The text is copied into a string because a later setenv or unsetenv may invalidate
            // the pointer getenv returned.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // A variable that did not exist is removed again instead of being set to an empty string.
    // Being a destructor, this also runs when an ASSERT or an exception ends the test early.
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }
    void unset(const std::string& name) { unsetenv(name.c_str()); }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Gives a path without creating the folder, so a test can prove that the code it calls creates it.
// The process id keeps test processes running at the same time apart, and leftovers under the same
// name are deleted first.
fs::path fresh_temp_folder(const std::string& tag) {
    const fs::path path = fs::temp_directory_path() / ("tf_app_test_" + tag + "_" + std::to_string(getpid()));
    fs::remove_all(path);
    return path;
}

// Web links must come back unchanged, including letter case, port, user part and query. On the
// desktop a market link becomes the matching https store page: "details?id=X" goes to
// "store/apps/details?id=X", and "search?q=X" goes to "store/search?c=apps&q=X" with its escapes
// kept.
TEST(OpenUrl, AcceptsWebAndStoreLinks) {
    struct Case {
        const char* url;
        const char* opened;
    };
    const Case cases[] = {
        {"http://example.com", "http://example.com"},
        {"https://example.com/path?q=1&r=2#top", "https://example.com/path?q=1&r=2#top"},
        {"HTTPS://Example.com", "HTTPS://Example.com"},
        {"https://user@example.com:8443/x", "https://user@example.com:8443/x"},
        {"https://play.google.com/store/apps/details?id=com.tuskfallow.game",
         "https://play.google.com/store/apps/details?id=com.tuskfallow.game"},
        {"market://details?id=com.tuskfallow.game",
         "https://play.google.com/store/apps/details?id=com.tuskfallow.game"},
        {"market://details?id=Com_Studio.Game2",
         "https://play.google.com/store/apps/details?id=Com_Studio.Game2"},
        {"market://details?id=com.x&referrer=utm_source%3Dtusk",
         "https://play.google.com/store/apps/details?id=com.x&referrer=utm_source%3Dtusk"},
        {"market://search?q=dino%20hunt", "https://play.google.com/store/search?c=apps&q=dino%20hunt"},
    };
    // The result is an optional, so a refused link (nullopt) also fails this comparison.
    for (const Case& c : cases)
        EXPECT_EQ(openable_url(c.url, Platform::Desktop), c.opened) << c.url;
    // On the phone the store app takes its own links.
    EXPECT_EQ(openable_url("market://details?id=com.tuskfallow.game", Platform::Android),
              "market://details?id=com.tuskfallow.game");
}

TEST(OpenUrl, RefusesEverythingElse) {
    // The elements are std::string and not const char* because one link contains a NUL byte. Its
    // length is given as 22 (20 characters up to the last slash, the NUL and the x); without it
    // the text would end at the NUL and become an acceptable link.
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "data:text/html,<b>x</b>",
        "http:example.com", // no //
        "http:/example.com",
        "http://", // no host
        "https:///path",
        "https://:80/",
        "//example.com",
        "example.com",
        " https://example.com", // spaces and control characters anywhere
        "https://exa mple.com",
        "https://example.com/\n--help",
        "https://example.com/\r",
        "https://example.com/\tx",
        std::string("https://example.com/\0x", 22),
        "https://example.com/\x7f",
        "market://details?id=", // store links need a plain package id
        "market://details?id=com.x;rm",
        "market://details?id=com.x&referrer=a;b",
        "market://details?id=com/x",
        "market://search?q=",
        "market://search?q=a'b",
        "market://",
        "-https://example.com",
    };
    // Both platforms are checked because Android passes good market links through unchanged, and
    // the malformed ones must still be refused there.
    for (const std::string& url : refused) {
        EXPECT_EQ(openable_url(url, Platform::Desktop), std::nullopt) << url;
        EXPECT_EQ(openable_url(url, Platform::Android), std::nullopt) << url;
    }
}

// The opener records a link before it returns its result, so the list shows what reached it even
// when it reports failure. Four links are tried and two arrive: the market link, already rewritten
// to its web form, and the last https link. The two refused ones return false without a call.
TEST(OpenUrl, OpenerSeesOnlyAcceptedLinks) {
    Application app;
    std::vector<std::string> opened;
    bool opener_result = true;
    // opener_result is captured by reference, so changing it later alters what the opener already
    // installed returns.
    app.set_opener([&](const std::string& url) {
        opened.push_back(url);
        return opener_result;
    });

    EXPECT_TRUE(app.open_url("market://details?id=com.tuskfallow.game"));
    EXPECT_FALSE(app.open_url("file:///etc/passwd"));
    EXPECT_FALSE(app.open_url("https://example.com/a b"));
    opener_result = false; // the system could not start it
    EXPECT_FALSE(app.open_url("https://example.com"));

    const std::vector<std::string> expected = {
        "https://play.google.com/store/apps/details?id=com.tuskfallow.game", "https://example.com"};
    EXPECT_EQ(opened, expected);
}

// The language code at the front decides; territory, encoding and "@" modifier do not change the
// result, so zh_CN and zh_TW both give Chinese. "C", "POSIX" and an empty name count as English,
// while a code that is not recognised gives "Unknown".
TEST(Language, LocaleNamesMapToEnglishLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "German"},
        {"fr_FR", "French"},
        {"es_MX.UTF-8", "Spanish"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"ru_RU.KOI8-R", "Russian"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR.UTF-8", "Korean"},
        {"zh_CN.UTF-8", "Chinese"},
        {"zh_TW", "Chinese"},
        {"ar_SA.UTF-8", "Arabic"},
        {"th_TH", "Thai"},
        {"tr_TR.UTF-8", "Turkish"},
        {"it_IT@euro", "Italian"},
        {"hi_IN", "Hindi"},
        {"id_ID.UTF-8", "Indonesian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "Serbian"},
        {"de", "German"},
        {"en_US.UTF-8", "English"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"", "English"},
        {"xx_YY.UTF-8", "Unknown"},
        {"klingon", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(language_from_locale(c.locale), c.language) << c.locale;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. Each step adds a stronger variable while the
// weaker ones stay set, so the changed answer proves the order. One Application serves all the
// steps, so the environment has to be read on each call and not just at construction.
TEST(Language, EnvironmentPrecedenceAndOverride) {
    EnvGuard env({"LC_ALL", "LC_MESSAGES", "LANG"});
    Application app;

    // Cleared first so that the locale of the machine running the tests cannot affect the results.
    env.unset("LC_ALL");
    env.unset("LC_MESSAGES");
    env.unset("LANG");
    EXPECT_EQ(app.system_language(), "English");

    env.set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(app.system_language(), "French");
    env.set("LC_MESSAGES", "ja_JP.UTF-8");
    EXPECT_EQ(app.system_language(), "Japanese");
    env.set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(app.system_language(), "German");
    env.set("LC_ALL", ""); // empty counts as unset
    EXPECT_EQ(app.system_language(), "Japanese");

    // The environment still says Japanese here, so the answer shows that the setting comes before
    // it.
    ApplicationSettings settings;
    settings.language = "Thailand"; // any name given is used as it is
    EXPECT_EQ(Application(settings).system_language(), "Thailand");
}

// Tries the three sources in order of precedence: the configured folder, used exactly as given;
// XDG_DATA_HOME plus "tuskfallow"; then HOME plus ".local/share/tuskfallow". The base folder does
// not exist at the start, so missing parents have to be created too.
TEST(DataFolder, CreatedOnFirstUseWhereverItIsConfigured) {
    EnvGuard env({"XDG_DATA_HOME", "HOME"});
    const fs::path base = fresh_temp_folder("data");

    ApplicationSettings settings;
    settings.data_dir = base / "explicit" / "nested";
    Application given(settings);
    EXPECT_EQ(given.persistent_data_path(), base / "explicit" / "nested");
    EXPECT_TRUE(fs::is_directory(base / "explicit" / "nested"));

    env.set("XDG_DATA_HOME", (base / "xdg").string());
    Application xdg;
    EXPECT_EQ(xdg.persistent_data_path(), base / "xdg" / "tuskfallow");
    EXPECT_TRUE(fs::is_directory(base / "xdg" / "tuskfallow"));

    // A relative XDG_DATA_HOME must be passed over in favour of HOME. The last check looks in the
    // working directory to make sure nothing was created there.
    env.set("XDG_DATA_HOME", "relative/ignored");
    env.set("HOME", (base / "home").string());
    Application home;
    EXPECT_EQ(home.persistent_data_path(), base / "home" / ".local" / "share" / "tuskfallow");
    EXPECT_TRUE(fs::is_directory(base / "home" / ".local" / "share" / "tuskfallow"));
    EXPECT_FALSE(fs::exists("relative"));

    fs::remove_all(base);
}

// Of the seven setter calls after registration, two repeat the current state and one comes after
// the pause listener is gone, which leaves the four expected entries.
TEST(PauseAndFocus, ListenersHearChangesOnly) {
    Application app;
    EXPECT_FALSE(app.is_paused());
    EXPECT_TRUE(app.has_focus());

    std::vector<std::string> heard;
    const int pause_id = app.add_pause_listener([&](bool p) { heard.push_back(p ? "paused" : "resumed"); });
    app.add_focus_listener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });

    app.set_paused(true);
    app.set_paused(true); // no change, no call
    app.set_focus(false);
    app.set_focus(false);
    app.set_paused(false);
    // Removal stops the calls but not the state change: the set_paused(true) that follows is not
    // heard, yet is_paused() is true at the end.
    app.remove_listener(pause_id);
    app.set_paused(true);
    app.set_focus(true);

    const std::vector<std::string> expected = {"paused", "blur", "resumed", "focus"};
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(app.is_paused());
}

// The first listener removes the second while the pause change is being announced, and the second
// must not be called even in that round. On set_paused(false) the same id is removed again, which
// must do no harm.
TEST(PauseAndFocus, ListenerMayRemoveAnotherDuringTheCall) {
    Application app;
    int second_calls = 0;
    // Captured by reference because the id is only known after the first listener has been
    // registered.
    int second_id = 0;
    app.add_pause_listener([&](bool) { app.remove_listener(second_id); });
    second_id = app.add_pause_listener([&](bool) { ++second_calls; });
    app.set_paused(true);
    app.set_paused(false);
    EXPECT_EQ(second_calls, 0);
}

TEST(ApplicationBasics, IdentityQuitReachabilityAndSleep) {
    ApplicationSettings settings;
    settings.platform = Platform::Android;
    settings.offline = true;
    Application app(settings);
    EXPECT_TRUE(app.is_android());
    EXPECT_EQ(app.identifier(), "com.tuskfallow.game");
    EXPECT_EQ(app.product_name(), "Tuskfallow");
    EXPECT_EQ(app.version(), "1.0");
    EXPECT_FALSE(app.internet_reachable());
    app.set_offline(false);
    EXPECT_TRUE(app.internet_reachable());

    EXPECT_FALSE(app.quit_requested());
    // quit() only records the request; the process runs on and the caller has to look at
    // quit_requested().
    app.quit();
    EXPECT_TRUE(app.quit_requested());

    EXPECT_EQ(app.sleep_timeout(), SleepTimeout::system_setting);
    app.set_sleep_timeout(SleepTimeout::never);
    // Compared with the plain number so that a change to the value behind SleepTimeout::never
    // fails here.
    EXPECT_EQ(app.sleep_timeout(), -1);
}

} // namespace
} // namespace tf
