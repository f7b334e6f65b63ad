#pragma once
// DesktopNativePlugin: the native plug-in on the desktop, drawn in the game's own UI.
//
//   toasts          a line at the bottom of the screen for toast_seconds of real time
//   alerts          a dialog with the title, message, a confirm and (when given) a cancel button,
//                   and a text field for the promo dialog; answers go to the alert's object
//   progress        a "title / message" dialog until dismiss_loading
//   web view        the exit page as a panel of choices (close the game, stay, rate it, the
//                   promoted game when one is known); its choices go to the loading object
//   share           the text goes to the clipboard, with a toast saying so
//   installed apps  from a list that may change during a run (set_installed)
//   notifications   logged

#include <deque>
#include <set>
#include <string>

#include "engine/scene/object.hpp"
#include "services/native_plugin.hpp"

namespace tf {
class GameObject;
class InputField;
} // namespace tf

namespace services {

class DesktopNativePlugin : public NativePlugin {
public:
    ~DesktopNativePlugin() override;

    void show_message(const std::string& msg) override;
    void share_text(const std::string& title, const std::string& text) override;
    bool is_app_installed(const std::string& package) const override;
    void show_loading(const std::string& title, const std::string& message) override;
    void dismiss_loading() override;
    void load_web_view(const std::string& url, const std::string& object) override;
    void show_web_view() override;
    void hide_web_view() override;
    void show_alert(const std::string& object, const std::string& title, const std::string& msg,
                    const std::string& yes, const std::string& no, bool text_field) override;
    void set_notification(int id, long long time_ms, const std::string& title, const std::string& message,
                          const std::string& package) override;
    void cancel_notification(int id) override;
    void pump(double real_dt, const AnswerSink& sink) override;

    void set_installed(const std::string& package, bool installed);
    double toast_seconds = 2.5;

private:
    void answer(const std::string& object, const std::string& op, const std::string& arg);
    void close(tf::Ref<tf::GameObject>& panel);

    std::set<std::string> installed_;
    std::deque<NativeAnswer> answers_;
    tf::Ref<tf::GameObject> toast_, loading_, alert_, web_view_;
    tf::Ref<tf::InputField> alert_field_;
    double toast_left_ = 0;
    std::string web_view_url_, web_view_object_;
};

} // namespace services
