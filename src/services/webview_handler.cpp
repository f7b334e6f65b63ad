/*
 * Gives the back key a way out of the game: an exit page when online, a native alert when offline.
 * update() shows or hides the page and flips isShowingWebView with it, while webViewCallback()
 * acts on the choice made there and clears the flag, so that the next back key shows the page
 * again.
 */
#include "services/webview_handler.hpp"

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_manager.hpp"
#include "services/store_links.hpp"
#include "services/zorvex_lib_handler.hpp"

namespace {

/// The exit alert is on screen: its answer is the ads manager's to act on.
void mark_quit_alert() {
    // Passed as on_shown, so alertType changes when this alert opens and not while it waits behind
    // another one.
    if (AdsManager* ads = AdsManager::Instance()) ads->alertType = AlertType::Quit;
}

} // namespace

void WebviewHandler::update() {
    if (!tf::input().back_key_down()) return;
    ZorvexLibHandler* bridge = ZorvexLibHandler::Instance();
    if (!bridge) return;
    tf::Application& app = tf::Engine::current().app();
    if (!app.internet_reachable()) {
        bridge->ShowAlert(app.product_name(), "Are you sure, Do you want to exit?", "Yes", "No", false,
                          mark_quit_alert);
        return;
    }
    if (isShowingWebView)
        bridge->HideWebView();
    else
        bridge->ShowWebview();
    isShowingWebView = !isShowingWebView;
}

void WebviewHandler::webViewCallback(std::string url) {
    tf::Application& app = tf::Engine::current().app();
    ZorvexLibHandler* bridge = ZorvexLibHandler::Instance();
    // The fixed words are compared first and the looser "com." search comes last. A text that fits
    // none of them opens nothing and only clears the flag.
    if (url == "close") {
        app.quit();
    } else if (url == "no") {
        if (bridge) bridge->HideWebView();
    } else if (url == "rateit") {
        if (bridge) bridge->HideWebView();
        app.open_url(services::store_details_link(app.identifier()));
    } else if (url.find("com.") != std::string::npos) {
        if (bridge) bridge->HideWebView();
        app.open_url(services::store_details_link(url));
    }
    isShowingWebView = false;
}

TF_REGISTER(WebviewHandler) {
    r.op("webViewCallback", &WebviewHandler::webViewCallback);
    r.field("isShowingWebView", &WebviewHandler::isShowingWebView);
    r.field("hideCallBackMessage", &WebviewHandler::hideCallBackMessage);
}
