#include "services/ads_manager_calls.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "state/named_calls.hpp"

namespace {

// Runs a registered operation of the first live instance of `cls` and gives its text answer;
// nullopt when the class, instance or operation is missing.
std::optional<std::string> ask(const char* cls, const char* op, const tf::Arg& arg = {}) {
    tf::Component* target = game::find_live(cls);
    if (!target) return std::nullopt;
    const tf::Operation* o = target->class_info().find_operation(op);
    if (!o) return std::nullopt;
    std::optional<tf::Arg> a = tf::convert_arg(arg, o->arg);
    if (!a) return std::nullopt;
    tf::OpResult r;
    tf::Engine::current().guarded("call", target, [&] { r = o->call(target, *a); });
    if (r.routine) target->start_coroutine(std::move(*r.routine));
    return r.text ? r.text : std::optional<std::string>("");
}

bool ask_bool(const char* cls, const char* op, const tf::Arg& arg = {}) {
    auto answer = ask(cls, op, arg);
    return answer && *answer == "true";
}

AdsCalls by_name() {
    AdsCalls c;
    c.show_interstitial = [] { return ask_bool("KestrelHandler", "ShowIntersitial"); };
    c.request_interstitial = [] { game::call_live("KestrelHandler", "RequestInterstitial"); };
    c.request_rewarded_video = [] { game::call_live("KestrelHandler", "RequestRewardedVideo"); };
    c.show_rewarded_ad = [] { return ask_bool("PloverVideoHandler", "ShowRewardedAd"); };
    c.show_skippable_ad = [] { return ask_bool("PloverVideoHandler", "ShowSkippableAd"); };
    c.is_game_installed = [](const std::string& package) {
        return !package.empty() && ask_bool("ZorvexLibHandler", "IsGameInstalled", package);
    };
    c.show_toast = [](const std::string& msg) { game::call_live("ZorvexLibHandler", "ShowToast", msg); };
    // The bridge's alert takes five values, more than a call by name carries; the bridge installs
    // its own call here when it is created.
    c.show_alert = [](const std::string&, const std::string& msg, const std::string&, const std::string&,
                      bool) { tf::log_info("no native alert: {}", msg); };
    c.load_webview = [] { game::call_live("ZorvexLibHandler", "LoadWebview"); };
    c.share = [](const std::string& text) { game::call_live("ZorvexLibHandler", "NativeShare", text); };
    c.enable_menu_ad = [] { return game::call_live("MenuAdHandler", "Enable"); };
    c.set_more_games_button = [] { game::call_live("MoreGamesPopupHandler", "SetMoreGamesButton"); };
    c.after_video_success = [] { return game::call_live("UI_Handler", "Call_AFterVideoSucces"); };
    c.watch_success = [] { return ask("GunSel_Handler", "watchSuccess"); };
    return c;
}

} // namespace

AdsCalls& AdsCalls::get() {
    static AdsCalls calls = by_name();
    return calls;
}

void AdsCalls::reset() {
    get() = by_name();
}
