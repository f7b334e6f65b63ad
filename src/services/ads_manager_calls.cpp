/*
 * Builds the default table of calls and keeps the one copy that the program uses. Each entry looks
 * up its component when it is called, not when the table is built, so a component that appears or
 * goes away later is followed without a rebuild. The table is filled on the first use of get(),
 * and reset() writes fresh defaults over whatever entries were replaced.
 */
#include "services/ads_manager_calls.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "hunt/ui_handler.hpp"
#include "menus/gun_sel_handler.hpp"
#include "services/kestrel_handler.hpp"
#include "services/menu_ad_handler.hpp"
#include "services/more_games_popup_handler.hpp"
#include "services/plover_video_handler.hpp"
#include "services/zorvex_lib_handler.hpp"

namespace {

AdsCalls defaults() {
    AdsCalls c;
    c.show_interstitial = [] {
        KestrelHandler* k = KestrelHandler::Instance();
        return k && k->ShowIntersitial();
    };
    c.request_interstitial = [] {
        if (KestrelHandler* k = KestrelHandler::Instance()) k->RequestInterstitial();
    };
    c.request_rewarded_video = [] {
        if (KestrelHandler* k = KestrelHandler::Instance()) k->RequestRewardedVideo();
    };
    c.show_rewarded_ad = [] {
        PloverVideoHandler* p = PloverVideoHandler::Instance();
        return p && p->ShowRewardedAd();
    };
    c.show_skippable_ad = [] {
        PloverVideoHandler* p = PloverVideoHandler::Instance();
        return p && p->ShowSkippableAd();
    };
    c.is_game_installed = [](const std::string& package) {
        ZorvexLibHandler* z = ZorvexLibHandler::Instance();
        return z && z->IsGameInstalled(package);
    };
    c.show_toast = [](const std::string& msg) {
        if (ZorvexLibHandler* z = ZorvexLibHandler::Instance()) z->ShowToast(msg);
    };
    c.show_alert = [](const std::string& title, const std::string& msg, const std::string& yes,
                      const std::string& no, bool text_field, std::function<void()> on_shown) {
        // Without the bridge the message goes to the log and on_shown is dropped uncalled, so a
        // caller must not count on it running.
        if (ZorvexLibHandler* z = ZorvexLibHandler::Instance())
            z->ShowAlert(title, msg, yes, no, text_field, std::move(on_shown));
        else
            tf::log_info("no native alert: {}", msg);
    };
    c.load_webview = [] {
        if (ZorvexLibHandler* z = ZorvexLibHandler::Instance()) z->LoadWebview();
    };
    c.share = [](const std::string& text) {
        if (ZorvexLibHandler* z = ZorvexLibHandler::Instance())
            z->NativeShare(tf::Engine::current().app().product_name(), text);
    };
    // The result tells whether a handler was there to take the picture, not what Enable did with
    // it.
    c.enable_menu_ad = [](std::shared_ptr<tf::Texture> picture) {
        MenuAdHandler* m = MenuAdHandler::Instance();
        if (m) m->Enable(std::move(picture));
        return m != nullptr;
    };
    c.set_more_games_button = [] {
        if (MoreGamesPopupHandler* m = MoreGamesPopupHandler::Instance()) m->SetMoreGamesButton();
    };
    c.after_video_success = [] {
        UI_Handler* ui = UI_Handler::_instance.get();
        if (ui) ui->Call_AFterVideoSucces();
        return ui != nullptr;
    };
    // An empty optional means there was no GunSel_Handler to ask, which keeps that case apart from
    // any text watchSuccess returns, even an empty one.
    c.watch_success = []() -> std::optional<std::string> {
        if (GunSel_Handler* guns = GunSel_Handler::_instance.get()) return guns->watchSuccess();
        return std::nullopt;
    };
    return c;
}

} // namespace

AdsCalls& AdsCalls::get() {
    static AdsCalls calls = defaults();
    return calls;
}

// Assigns into the same object, so references obtained from get() stay valid, while copies made of
// single entries keep the old call.
void AdsCalls::reset() {
    get() = defaults();
}
