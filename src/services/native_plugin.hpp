#pragma once
// NativePlugin: the device side of the native bridge (toasts, dialogs, sharing, the web view, the
// installed-apps query, local notifications). Engine-free; ZorvexLibHandler is its only caller.
//
//   calls            one per plug-in method, with the plug-in's argument order
//   answers          the plug-in answers by object name and operation name ("AdsManager",
//                    "AlertCallback", "yes"); pump() hands them out on the main loop, never inside
//                    a call
//   implementations  DesktopNativePlugin (in-game panels, the clipboard), ScriptedNativePlugin
//                    (driven by tests and automation scripts)

#include <functional>
#include <string>

namespace services {

/// One answer of the plug-in: call `operation` with `argument` on the object named `object`.
struct NativeAnswer {
    std::string object;
    std::string operation;
    std::string argument;
};

class NativePlugin {
public:
    using AnswerSink = std::function<void(const NativeAnswer&)>;
    virtual ~NativePlugin() = default;

    virtual void show_message(const std::string& msg) = 0;
    virtual void share_text(const std::string& title, const std::string& text) = 0;
    /// False for an empty name.
    virtual bool is_app_installed(const std::string& package) const = 0;
    virtual void show_loading(const std::string& title, const std::string& message) = 0;
    virtual void dismiss_loading() = 0;
    /// Loads `url` into the hidden web view; its choices go to `object`'s webViewCallback.
    virtual void load_web_view(const std::string& url, const std::string& object) = 0;
    virtual void show_web_view() = 0;
    virtual void hide_web_view() = 0;
    /// The answer goes to `object`: "AlertCallback" with "yes" / "no", or "PromoCallback" with the
    /// entered text when `text_field` is set and the player confirms.
    virtual void show_alert(const std::string& object, const std::string& title, const std::string& msg,
                            const std::string& yes, const std::string& no, bool text_field) = 0;
    virtual void set_notification(int id, long long time_ms, const std::string& title,
                                  const std::string& message, const std::string& package) = 0;
    virtual void cancel_notification(int id) = 0;

    /// Advances the plug-in by `real_dt` seconds of real time and hands out its answers.
    virtual void pump(double real_dt, const AnswerSink& sink) = 0;
};

} // namespace services
