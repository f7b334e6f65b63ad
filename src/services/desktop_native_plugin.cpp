/*
 * Gives desktop runs the dialogs, toasts and sharing of a native bridge, built from in-game UI
 * pages. At most one toast, loading dialog, alert and exit page is up at a time, each held in its
 * own reference and kept across scene loads. A button press only queues an answer made of object,
 * operation and argument. The queue reaches the sink in pump(), which also runs down the toast's
 * time and so must be called regularly.
 */
#include "services/desktop_native_plugin.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/clipboard.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "prefabs/ui_builders.hpp"

namespace services {
namespace ui = prefabs::ui;

namespace {
// Dialogs above the game's pages, below a full-screen ad; toasts above everything.
constexpr int kDialogOrder = 2000;
constexpr int kToastOrder = 4000;

// The page survives scene loads and is not recorded here, so the caller must keep it in its own
// member for close() to remove it later.
tf::GameObject& dialog(const std::string& name, const std::string& title, const std::string& msg) {
    tf::GameObject& page = ui::page(name, kDialogOrder, true);
    tf::Engine::current().dont_destroy_on_load(page);
    ui::panel(page.transform(), "Shade", {0, 0}, {4000, 4000}, tf::Color(0, 0, 0, 0.6f));
    ui::panel(page.transform(), "Box", {0, 0}, {760, 420}, tf::Color(0.12f, 0.14f, 0.16f, 0.98f));
    ui::text(page.transform(), "Title", title, {0, 150}, {700, 60}, 34);
    ui::text(page.transform(), "Message", msg, {0, 60}, {700, 120}, 26);
    return page;
}
} // namespace

// Buttons hold a pointer to this object, so the pages must not outlive it; once the engine is gone
// there is nothing left to destroy.
DesktopNativePlugin::~DesktopNativePlugin() {
    if (!tf::Engine::current_or_null()) return;
    close(toast_);
    close(loading_);
    close(alert_);
    close(web_view_);
}

void DesktopNativePlugin::close(tf::Ref<tf::GameObject>& panel) {
    if (panel) tf::Engine::current().destroy(*panel);
    panel = nullptr;
}

void DesktopNativePlugin::answer(const std::string& object, const std::string& op, const std::string& arg) {
    answers_.push_back({object, op, arg});
}

void DesktopNativePlugin::show_message(const std::string& msg) {
    // A new toast replaces the old one and gets its full time; toasts are not queued.
    close(toast_);
    tf::GameObject& page = ui::page("Toast", kToastOrder, true);
    tf::Engine::current().dont_destroy_on_load(page);
    ui::panel(page.transform(), "Back", {0, -280}, {900, 64}, tf::Color(0.1f, 0.1f, 0.1f, 0.85f))
        .raycast_target = false;
    ui::text(page.transform(), "Text", msg, {0, -280}, {880, 60}, 26);
    toast_ = &page;
    toast_left_ = toast_seconds;
}

void DesktopNativePlugin::share_text(const std::string& title, const std::string& text) {
    tf::clipboard().set_text(title.empty() ? text : title + "\n" + text);
    show_message("Copied to the clipboard");
}

bool DesktopNativePlugin::is_app_installed(const std::string& package) const {
    return !package.empty() && installed_.count(package) > 0;
}

void DesktopNativePlugin::set_installed(const std::string& package, bool installed) {
    if (installed)
        installed_.insert(package);
    else
        installed_.erase(package);
}

void DesktopNativePlugin::show_loading(const std::string& title, const std::string& message) {
    close(loading_);
    loading_ = &dialog("ProgressDialog", title, message);
}

void DesktopNativePlugin::dismiss_loading() {
    close(loading_);
}

// Only stores both values. The address is not opened later either: show_web_view() just checks
// whether it is empty to choose the message.
void DesktopNativePlugin::load_web_view(const std::string& url, const std::string& object) {
    web_view_url_ = url;
    web_view_object_ = object;
}

void DesktopNativePlugin::show_web_view() {
    if (web_view_) return;
    tf::GameObject& page =
        dialog("ExitPage", "Leaving so soon?", web_view_url_.empty() ? "" : "More hunting awaits you.");
    // Copied so that an open page goes on answering the object it was opened for, even if
    // load_web_view() is called again. The buttons leave the page up until hide_web_view() closes
    // it.
    const std::string to = web_view_object_;
    auto choice = [&](const char* label, tf::Vector2 at, std::string value) {
        tf::Button& b = ui::button(page.transform(), label, label, at, {220, 70}, nullptr, "");
        b.on_click.add_listener([this, to, value] {
            if (!to.empty()) answer(to, "webViewCallback", value);
        });
    };
    choice("Exit", {-240, -120}, "close");
    choice("Stay", {0, -120}, "no");
    choice("Rate it", {240, -120}, "rateit");
    web_view_ = &page;
}

void DesktopNativePlugin::hide_web_view() {
    close(web_view_);
}

// The first button answers AlertCallback with "yes", or PromoCallback with the typed text when
// there is a field; the second answers AlertCallback with "no" in both cases. An alert still on
// screen is replaced and sends no answer.
void DesktopNativePlugin::show_alert(const std::string& object, const std::string& title,
                                     const std::string& msg, const std::string& yes, const std::string& no,
                                     bool text_field) {
    close(alert_);
    tf::GameObject& page = dialog("AlertDialog", title, msg);
    if (text_field) {
        tf::Image& box = ui::panel(page.transform(), "Entry", {0, -30}, {520, 60}, tf::Color(1, 1, 1, 0.95f));
        auto* field = box.game_object().add_component<tf::InputField>();
        field->character_limit = 64;
        field->text_component =
            &ui::text(box.transform(), "Text", "", {0, 0}, {500, 56}, 28, tf::Color::black());
        field->focus();
        alert_field_ = field;
    }
    auto add = [&](const std::string& label, tf::Vector2 at, bool confirm) {
        tf::Button& b = ui::button(page.transform(), label, label, at, {240, 70}, nullptr, "");
        b.on_click.add_listener([this, object, confirm, text_field] {
            if (confirm && text_field)
                answer(object, "PromoCallback", alert_field_ ? alert_field_->text : std::string());
            else
                answer(object, "AlertCallback", confirm ? "yes" : "no");
            // Must follow the answer, which reads the text from a field on this page.
            close(alert_);
        });
    };
    // A single button is centred at 0. Two buttons, 240 wide at -150 and 150, have inner edges at
    // -30 and 30, a gap of 60.
    add(yes, {no.empty() ? 0.f : -150.f, -140}, true);
    if (!no.empty()) add(no, {150, -140}, false);
    alert_ = &page;
}

// Nothing is scheduled; the request is only logged, so cancelling has nothing to undo.
void DesktopNativePlugin::set_notification(int id, long long time_ms, const std::string& title,
                                           const std::string& message, const std::string& package) {
    tf::log_info("notification {} in {} ms: {}: {} (opens {})", id, time_ms, title, message, package);
}

void DesktopNativePlugin::cancel_notification(int id) {
    tf::log_info("notification {} cancelled", id);
}

void DesktopNativePlugin::pump(double real_dt, const AnswerSink& sink) {
    if (toast_ && (toast_left_ -= real_dt) <= 0) close(toast_);
    // An empty deque still allocates its block map: nothing due, nothing made.
    if (answers_.empty()) return;
    std::deque<NativeAnswer> now;
    // Swapping lets the sink cause new answers without disturbing the loop; they wait for the next
    // pump().
    now.swap(answers_);
    for (const NativeAnswer& a : now)
        sink(a);
}

} // namespace services
