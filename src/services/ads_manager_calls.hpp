#pragma once
// AdsCalls: the calls the ads manager and its reader make into the components of the other
// services (the two ad adapters, the native bridge, the menu-ad and more-games handlers) and into
// the screens it rewards. By default each is called directly through its instance and skipped
// when its component is absent; tests put their own in place and restore the defaults with reset().

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tf {
class Texture;
}

struct AdsCalls {
    // First ad network (KestrelHandler).
    std::function<bool()> show_interstitial;      ///< true when shown (or queued to show on load)
    std::function<void()> request_interstitial;   ///< loads a new interstitial
    std::function<void()> request_rewarded_video; ///< shows a rewarded video when it can
    // Second ad network (PloverVideoHandler); both answer false when it is not initialised.
    std::function<bool()> show_rewarded_ad;
    std::function<bool()> show_skippable_ad;
    // Native bridge (ZorvexLibHandler).
    std::function<bool(const std::string& package)> is_game_installed; ///< false for ""
    std::function<void(const std::string& msg)> show_toast;
    std::function<void(const std::string& title, const std::string& msg, const std::string& yes,
                       const std::string& no, bool text_field, std::function<void()> on_shown)>
        show_alert; ///< one at a time; `on_shown` runs when this alert is the one on screen
    std::function<void()> load_webview;
    std::function<void(const std::string& text)> share; ///< the share sheet (desktop: the clipboard)
    // Promotion components.
    std::function<bool(std::shared_ptr<tf::Texture>)> enable_menu_ad; ///< false when no MenuAdHandler exists
    std::function<void()> set_more_games_button; ///< MoreGamesPopupHandler, when it exists
    // Rewarded screens.
    std::function<bool()> after_video_success;                 ///< UI_Handler; false when none
    std::function<std::optional<std::string>()> watch_success; ///< GunSel_Handler; nullopt when none

    /// The calls of this run.
    static AdsCalls& get();
    /// Puts the default calls back.
    static void reset();
};
