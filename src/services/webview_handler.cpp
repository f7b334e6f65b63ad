#include "services/webview_handler.hpp"

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_by_name.hpp"
#include "services/store_links.hpp"
#include "services/zorvex_lib_handler.hpp"

namespace {

/// The ads manager's pending alert kind, by its registered field; Quit is 1.
void mark_quit_alert() {
    tf::Component* ads = services::ads_manager();
    const tf::Field* f = ads ? ads->class_info().find_field("alertType") : nullptr;
    if (f && !f->set(ads, "Quit")) f->set(ads, "1");
}

} // namespace

void WebviewHandler::update() {
    if (!tf::input().get_key_down("escape")) return;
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
