#pragma once
// ScriptedNativePlugin: the native plug-in as tests and automation scripts drive it. It records
// every call, answers "is installed" from a list that may change during a run, keeps one alert
// open until answer_alert(), and hands answers out on the next pump. Engine-free.

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/native_plugin.hpp"

namespace services {

class ScriptedNativePlugin : public NativePlugin {
public:
    struct Alert {
        std::string object, title, msg, yes, no;
        bool text_field = false;
    };

    void show_message(const std::string& msg) override { toasts.push_back(msg); }
    void share_text(const std::string& title, const std::string& text) override;
    bool is_app_installed(const std::string& package) const override;
    void show_loading(const std::string& title, const std::string& message) override;
    void dismiss_loading() override { loading_shown = false; }
    void load_web_view(const std::string& url, const std::string& object) override;
    void show_web_view() override { web_view_shown = true; }
    void hide_web_view() override { web_view_shown = false; }
    void show_alert(const std::string& object, const std::string& title, const std::string& msg,
                    const std::string& yes, const std::string& no, bool text_field) override;
    void set_notification(int id, long long time_ms, const std::string& title, const std::string& message,
                          const std::string& package) override;
    void cancel_notification(int id) override;
    void pump(double real_dt, const AnswerSink& sink) override;

    // Driving it.
    void install(const std::string& package) { installed_.insert(package); }
    void uninstall(const std::string& package) { installed_.erase(package); }
    /// Answers the open alert: "yes" / "no", or for a text-field alert confirmed with `text`.
    bool answer_alert(bool yes, const std::string& text = {});
    /// The exit page reports a choice ("close", "no", "rateit", a package id).
    bool web_view_choice(const std::string& choice);

    // What it was asked, in order.
    std::vector<std::string> toasts;
    std::vector<std::string> shares;
    std::vector<std::string> calls; ///< every plug-in method name, in call order
    std::vector<Alert> alerts;      ///< every alert shown
    std::optional<Alert> open_alert;
    bool loading_shown = false;
    bool web_view_shown = false;
    std::string web_view_url, web_view_object;

private:
    std::set<std::string> installed_;
    std::deque<NativeAnswer> answers_;
};

} // namespace services
