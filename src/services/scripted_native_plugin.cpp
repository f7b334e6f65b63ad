/*
 * Calls leave their trace in public vectors and flags for a test to inspect, while whatever a
 * device would report back goes through one private queue. answer_alert() and web_view_choice()
 * put an answer into that queue, and the game hears nothing until pump() passes it to the sink.
 */
#include "services/scripted_native_plugin.hpp"

#include "engine/core/log.hpp"

namespace services {

void ScriptedNativePlugin::share_text(const std::string& title, const std::string& text) {
    calls.push_back("shareText");
    shares.push_back(title + "\n" + text);
}

bool ScriptedNativePlugin::is_app_installed(const std::string& package) const {
    return !package.empty() && installed_.count(package) > 0;
}

void ScriptedNativePlugin::show_loading(const std::string& title, const std::string& message) {
    calls.push_back("showLoading");
    loading_shown = true;
    (void)title, (void)message;
}

void ScriptedNativePlugin::load_web_view(const std::string& url, const std::string& object) {
    calls.push_back("showWebView");
    web_view_url = url;
    web_view_object = object;
}

void ScriptedNativePlugin::show_alert(const std::string& object, const std::string& title,
                                      const std::string& msg, const std::string& yes, const std::string& no,
                                      bool text_field) {
    calls.push_back("showAlertDialog");
    Alert a{object, title, msg, yes, no, text_field};
    alerts.push_back(a);
    // alerts keeps its own copy, so resetting open_alert later leaves the history intact. A second
    // alert replaces an unanswered one here, and only the newest can be answered.
    open_alert = a;
}

void ScriptedNativePlugin::set_notification(int id, long long time_ms, const std::string& title,
                                            const std::string& message, const std::string& package) {
    calls.push_back("SetNotification");
    tf::log_info("notification {} at {} ms: {} / {} ({})", id, time_ms, title, message, package);
}

void ScriptedNativePlugin::cancel_notification(int id) {
    calls.push_back("CancelNotification");
    tf::log_info("notification {} cancelled", id);
}

bool ScriptedNativePlugin::answer_alert(bool yes, const std::string& text) {
    if (!open_alert) return false;
    // A declined text-entry alert takes the other branch: it reports "no" through AlertCallback
    // and its text is dropped.
    if (open_alert->text_field && yes)
        answers_.push_back({open_alert->object, "PromoCallback", text});
    else
        answers_.push_back({open_alert->object, "AlertCallback", yes ? "yes" : "no"});
    open_alert.reset();
    return true;
}

bool ScriptedNativePlugin::web_view_choice(const std::string& choice) {
    // The object name stored by load_web_view() is the address of the answer, so a choice is
    // refused until one is set.
    if (web_view_object.empty()) return false;
    answers_.push_back({web_view_object, "webViewCallback", choice});
    return true;
}

void ScriptedNativePlugin::pump(double, const AnswerSink& sink) {
    // An empty deque still allocates its block map: nothing due, nothing made.
    if (answers_.empty()) return;
    std::deque<NativeAnswer> now;
    // Emptying the member first lets the sink queue further answers without disturbing this loop;
    // those wait for the next pump.
    now.swap(answers_);
    for (const NativeAnswer& a : now)
        sink(a);
}

} // namespace services
