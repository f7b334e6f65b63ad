/*
 * Each setting is read from and written to the pref store by static functions, so other code can
 * use them without a settings page. The page copies the stored values into its controls in
 * start(), and its change operations pass new values back to the static setters. Rebinding is a
 * small state machine held in `rebinding`: StartRebind() arms it, update() polls the keys while it
 * is armed, and show_bindings() redraws the labels after both steps. Values are checked on reading
 * as well as on writing, since the store may hold something the setters would have refused.
 */
#include "state/desktop_settings.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace {

constexpr std::string_view kLook = "LookSensitivity";
constexpr std::string_view kZoomed = "ZoomedSensitivity";
constexpr std::string_view kInvertY = "InvertY";
constexpr std::string_view kFullscreen = "Fullscreen";
constexpr std::string_view kBulletCamera = "BulletCamera";

// A stored value out of range is replaced by the default, not clamped: a stored 7 gives `def`,
// while the setters turn 7 into 5 before storing it. Nothing is written back, so the bad value is
// reported again on each read.
float stored_sensitivity(std::string_view key, float def) {
    tf::PrefStore& p = tf::prefs();
    if (!p.has_key(key)) return def;
    const float v = p.get_float(key, def);
    // The finite test has to be there for NaN, for which both range comparisons are false.
    if (!std::isfinite(v) || v < DesktopSettings::kMinSensitivity || v > DesktopSettings::kMaxSensitivity) {
        tf::report_bad_data("settings", std::string(key) + " out of range; using " + std::to_string(def));
        return def;
    }
    return v;
}

bool stored_flag(std::string_view key, bool def = false) {
    tf::PrefStore& p = tf::prefs();
    if (!p.has_key(key)) return def;
    const int v = p.get_int(key, 0);
    // Other non-zero numbers do not count as true: a stored 2 gives `def`, which is on for the
    // bullet camera and off for the other flags.
    if (v != 0 && v != 1) {
        tf::report_bad_data("settings", std::string(key) + " is " + std::to_string(v) + ", not 0 or 1");
        return def;
    }
    return v == 1;
}

float clamp_sensitivity(float v) {
    // Without this test a NaN would come out as the minimum 0.1, because fmax returns its other
    // operand when one is NaN.
    if (!std::isfinite(v)) return DesktopSettings::kDefaultLook;
    return std::fmin(std::fmax(v, DesktopSettings::kMinSensitivity), DesktopSettings::kMaxSensitivity);
}

} // namespace

std::string_view DesktopSettings::binding_key(HuntAction action) {
    // The entries follow the order of HuntAction and are indexed without a bounds check. A new
    // action needs an entry here, one in default_binding() and a higher hunt_action_count.
    static constexpr std::string_view keys[] = {"Bind_Fire", "Bind_Zoom", "Bind_Reload", "Bind_Pause",
                                                "Bind_Targets"};
    return keys[static_cast<int>(action)];
}

std::string_view DesktopSettings::default_binding(HuntAction action) {
    static constexpr std::string_view keys[] = {"mouse 0", "mouse 1", "r", "escape", "tab"};
    return keys[static_cast<int>(action)];
}

float DesktopSettings::look_sensitivity() {
    return stored_sensitivity(kLook, kDefaultLook);
}
float DesktopSettings::zoomed_sensitivity() {
    return stored_sensitivity(kZoomed, kDefaultZoomed);
}
bool DesktopSettings::invert_y() {
    return stored_flag(kInvertY);
}
bool DesktopSettings::fullscreen() {
    return stored_flag(kFullscreen);
}
bool DesktopSettings::bullet_camera() {
    return stored_flag(kBulletCamera, true);
}

std::string DesktopSettings::binding(HuntAction action) {
    tf::PrefStore& p = tf::prefs();
    const std::string_view key = binding_key(action);
    if (!p.has_key(key)) return std::string(default_binding(action));
    std::string name = p.get_string(key);
    // The name is used only if the key table knows it, so callers get a name that can be looked
    // up.
    if (!tf::key_code(name)) {
        tf::report_bad_data("settings", std::string(key) + " names no key: \"" + name + "\"");
        return std::string(default_binding(action));
    }
    return name;
}

void DesktopSettings::set_look_sensitivity(float value) {
    tf::prefs().set_float(kLook, clamp_sensitivity(value));
}
void DesktopSettings::set_zoomed_sensitivity(float value) {
    tf::prefs().set_float(kZoomed, clamp_sensitivity(value));
}
void DesktopSettings::set_invert_y(bool on) {
    tf::prefs().set_int(kInvertY, on ? 1 : 0);
}
void DesktopSettings::set_fullscreen(bool on) {
    tf::prefs().set_int(kFullscreen, on ? 1 : 0);
}
void DesktopSettings::set_bullet_camera(bool on) {
    tf::prefs().set_int(kBulletCamera, on ? 1 : 0);
}

// The name is checked before the write, so a refused one leaves the earlier binding in place.
// Actions are stored independently, and one key may serve several of them.
bool DesktopSettings::set_binding(HuntAction action, std::string_view key_name) {
    if (!tf::key_code(key_name)) {
        tf::report_bad_data("settings", "no key named \"" + std::string(key_name) + "\"");
        return false;
    }
    tf::prefs().set_string(binding_key(action), std::string(key_name));
    return true;
}

// The values are set without notifying because a change event would lead back into the setters and
// write prefs merely by opening the page. A control that is not assigned is skipped.
void DesktopSettings::start() {
    if (tf::Slider* s = Slider_Look.get()) s->set_value_without_notify(look_sensitivity());
    if (tf::Slider* s = Slider_Zoomed.get()) s->set_value_without_notify(zoomed_sensitivity());
    if (tf::Toggle* t = Toggle_InvertY.get()) t->set_is_on_without_notify(invert_y());
    if (tf::Toggle* t = Toggle_Fullscreen.get()) t->set_is_on_without_notify(fullscreen());
    if (tf::Toggle* t = Toggle_BulletCam.get()) t->set_is_on_without_notify(bullet_camera());
    show_bindings();
}

void DesktopSettings::update() {
    if (rebinding < 0) return;
    tf::Input& in = tf::input();
    const auto action = static_cast<HuntAction>(rebinding);
    // Codes are scanned upwards, so when two keys go down in the same frame the lower code wins.
    // Codes without a name cannot be stored as a binding and are passed over.
    for (int code = 0; code < tf::key_count(); ++code) {
        const std::string_view name = tf::key_name(code);
        if (name.empty() || !in.get_key_down(name)) continue;
        // Pause has to accept escape because that is its default key and the player must be able
        // to set it again.
        if (name != "escape" || action == HuntAction::Pause) set_binding(action, name);
        // Cleared before the redraw, which would otherwise still show "..." for this action.
        rebinding = -1;
        show_bindings();
        return;
    }
}

void DesktopSettings::SetLookSensitivity(float value) {
    set_look_sensitivity(value);
}
void DesktopSettings::SetZoomedSensitivity(float value) {
    set_zoomed_sensitivity(value);
}
void DesktopSettings::SetInvertY(bool on) {
    set_invert_y(on);
}
void DesktopSettings::SetFullscreen(bool on) {
    set_fullscreen(on);
}
void DesktopSettings::SetBulletCamera(bool on) {
    set_bullet_camera(on);
}

void DesktopSettings::StartRebind(int action) {
    // This check protects the table lookups, which cast the number unchecked. A refused number
    // leaves a wait already in progress untouched, while a valid one moves the wait to the new
    // action.
    if (action < 0 || action >= hunt_action_count) {
        tf::report_bad_data("settings", "no hunt action " + std::to_string(action));
        return;
    }
    rebinding = action;
    show_bindings();
}

void DesktopSettings::show_bindings() {
    // Text_Bind is in HuntAction order: with `rebinding` at 2 the reload label reads "..." and the
    // other four show their keys.
    for (int i = 0; i < hunt_action_count; ++i)
        if (tf::Text* t = Text_Bind[i].get()) {
            t->text = i == rebinding ? "..." : binding(static_cast<HuntAction>(i));
            tf::mark_ui_changed(*t);
        }
}

TF_REGISTER(DesktopSettings) {
    r.op("SetLookSensitivity", &DesktopSettings::SetLookSensitivity);
    r.op("SetZoomedSensitivity", &DesktopSettings::SetZoomedSensitivity);
    r.op("SetInvertY", &DesktopSettings::SetInvertY);
    r.op("SetFullscreen", &DesktopSettings::SetFullscreen);
    r.op("SetBulletCamera", &DesktopSettings::SetBulletCamera);
    r.op("StartRebind", &DesktopSettings::StartRebind);
    r.field("Slider_Look", &DesktopSettings::Slider_Look);
    r.field("Slider_Zoomed", &DesktopSettings::Slider_Zoomed);
    r.field("Toggle_InvertY", &DesktopSettings::Toggle_InvertY);
    r.field("Toggle_Fullscreen", &DesktopSettings::Toggle_Fullscreen);
    r.field("Toggle_BulletCam", &DesktopSettings::Toggle_BulletCam);
    r.field("rebinding", &DesktopSettings::rebinding);
}
