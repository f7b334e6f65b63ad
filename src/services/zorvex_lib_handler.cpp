/*
 * Gives game code one place to reach the native plug-in for toasts, shares, the exit page,
 * notifications and alerts. Calls that need the plug-in look it up afresh and do nothing when no
 * platform is installed. Alerts also carry state: ShowAlert() opens one or queues it, and
 * answered() opens the next when the platform reports an answer. That link is made in awake();
 * without it, queued alerts would stay where they are.
 */
#include "services/zorvex_lib_handler.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "services/ads_manager.hpp"
#include "services/services_platform.hpp"

namespace {

services::NativePlugin* plugin() {
    services::ServicesPlatform* p = services::platform();
    return p ? &p->native() : nullptr;
}

std::string display_name() {
    return tf::Engine::current().app().product_name();
}

// A text of the ads manager's configuration; empty without it.
std::string ads_text(std::string AdIDs::*field) {
    // The argument points to a member of AdIDs, a base of AdsManager, so one helper can read any
    // of the configured texts.
    AdsManager* ads = AdsManager::Instance();
    return ads ? ads->*field : std::string();
}

} // namespace

tf::Ref<ZorvexLibHandler> ZorvexLibHandler::_instance;

ZorvexLibHandler* ZorvexLibHandler::Instance() {
    // Falls back to a scene search when no instance is set, for example before awake() has run,
    // and keeps what it finds. The result can still be null, so callers test it.
    if (!_instance) _instance = tf::GameObject::find_object_of_type<ZorvexLibHandler>();
    return _instance.get();
}

void ZorvexLibHandler::awake() {
    _instance = this;
    // The callback captures this, so on_destroy() has to remove it before the component goes away.
    if (auto* p = services::platform())
        p->set_answer_listener([this](const services::NativeAnswer& a) { answered(a); });
}

void ZorvexLibHandler::on_destroy() {
    if (auto* p = services::platform()) p->set_answer_listener({});
    if (_instance.get() == this) _instance = nullptr;
}

void ZorvexLibHandler::ShowToast(std::string msg) {
    if (auto* n = plugin()) n->show_message(msg);
}

void ZorvexLibHandler::NativeShare(const std::string& gameName, const std::string& description) {
    if (auto* n = plugin()) n->share_text(gameName, description);
}

// The channel shares of the plug-in take the display name and a line break before the message;
// the Facebook one carries only the configured link.
void ZorvexLibHandler::FBShare(const std::string&) {
    if (auto* n = plugin()) n->share_text(display_name() + "\n", ads_text(&AdsManager::shareFBUrl));
}
void ZorvexLibHandler::WhatsAppShare(const std::string& message) {
    // The message travels in the title argument and the configured link is the text: for the name
    // "Game" and the message "Play", the title is "Game", a line break and "Play".
    if (auto* n = plugin())
        n->share_text(display_name() + "\n" + message, ads_text(&AdsManager::shareWhatsappUrl));
}
void ZorvexLibHandler::TwitterShare(const std::string& message) {
    if (auto* n = plugin())
        n->share_text(display_name() + "\n" + message, ads_text(&AdsManager::shareTwitterUrl));
}
void ZorvexLibHandler::GPlusShare(const std::string& message) {
    if (auto* n = plugin())
        n->share_text(display_name() + "\n" + message, ads_text(&AdsManager::shareGPlusUrl));
}

bool ZorvexLibHandler::IsGameInstalled(std::string packageName) {
    auto* n = plugin();
    // Without a plug-in, every game counts as not installed.
    return n && !packageName.empty() && n->is_app_installed(packageName);
}

void ZorvexLibHandler::ShowLoading(const std::string& title, const std::string& message) {
    if (auto* n = plugin()) n->show_loading(title, message);
}

void ZorvexLibHandler::DismissLoading() {
    if (auto* n = plugin()) n->dismiss_loading();
}

void ZorvexLibHandler::LoadWebview() {
    // The page's choices are routed by object name, so webViewCallback must be on this same
    // object, and renaming the object after the load would misroute them.
    if (auto* n = plugin()) n->load_web_view(ads_text(&AdsManager::exitPageUrl), name());
}

void ZorvexLibHandler::ShowWebview() {
    if (auto* n = plugin()) n->show_web_view();
}

void ZorvexLibHandler::HideWebView() {
    if (auto* n = plugin()) n->hide_web_view();
}

// The desktop has no Google+ panel; kept as the plug-in's methods.
void ZorvexLibHandler::ShowGPlus() {
    tf::log_debug("showGplus");
}
void ZorvexLibHandler::HideGPlus() {
    tf::log_debug("hideGplus");
}

void ZorvexLibHandler::ShowAlert(const std::string& title, const std::string& msg, const std::string& yes,
                                 const std::string& no, bool needTextField, std::function<void()> on_shown) {
    AlertRequest r{title, msg, yes, no, needTextField, std::move(on_shown)};
    // One alert is open at a time and the others wait in order of arrival. With A open, B and C
    // are queued; the answer to A opens B, and the answer to B opens C.
    if (alert_open_) {
        waiting_.push_back(std::move(r));
        return;
    }
    open_alert(std::move(r));
}

void ZorvexLibHandler::open_alert(AlertRequest r) {
    auto* n = plugin();
    // The request is dropped with alert_open_ still false, so later alerts do not queue behind one
    // that can get no answer.
    if (!n) return;
    // Set before on_shown runs, so a ShowAlert() made inside that callback is queued behind this
    // alert. on_shown in turn comes before show_alert(), so whatever it sets is in place before an
    // answer can arrive.
    alert_open_ = true;
    if (r.on_shown) r.on_shown();
    n->show_alert(alert_receiver, r.title, r.msg, r.yes, r.no, r.text_field);
}

void ZorvexLibHandler::answered(const services::NativeAnswer& a) {
    // The listener hears every plug-in answer, including the exit page's webViewCallback, which
    // must not release the next alert.
    if (a.operation != "AlertCallback" && a.operation != "PromoCallback") return;
    // The flag was still set while the answer was being delivered, so a ShowAlert() made during
    // delivery is already in waiting_ and takes its turn.
    alert_open_ = false;
    if (waiting_.empty()) return;
    // Taken out of the queue before it is opened, because its on_shown may add to waiting_.
    AlertRequest next = std::move(waiting_.front());
    waiting_.pop_front();
    open_alert(std::move(next));
}

void ZorvexLibHandler::SetLocalNotification(int id, long long timeInMilliSeconds,
                                            const std::string& message) {
    // The display name becomes the title and the application's own identifier the package; the
    // time is passed on unchanged.
    if (auto* n = plugin())
        n->set_notification(id, timeInMilliSeconds, display_name(), message,
                            tf::Engine::current().app().identifier());
}

void ZorvexLibHandler::CancelNotification(int id) {
    if (auto* n = plugin()) n->cancel_notification(id);
}

TF_REGISTER(ZorvexLibHandler) {
    r.op("ShowToast", &ZorvexLibHandler::ShowToast);
    r.op("IsGameInstalled", &ZorvexLibHandler::IsGameInstalled);
    r.op("DismissLoading", &ZorvexLibHandler::DismissLoading);
    r.op("LoadWebview", &ZorvexLibHandler::LoadWebview);
    r.op("ShowWebview", &ZorvexLibHandler::ShowWebview);
    r.op("HideWebView", &ZorvexLibHandler::HideWebView);
    r.op("ShowGPlus", &ZorvexLibHandler::ShowGPlus);
    r.op("HideGPlus", &ZorvexLibHandler::HideGPlus);
    r.op("CancelNotification", &ZorvexLibHandler::CancelNotification);
    r.field("nativeFunctionalities", &ZorvexLibHandler::nativeFunctionalities);
    r.getter("alertOpen", [](const ZorvexLibHandler& z) { return z.alert_open(); });
}
