#pragma once
// DesktopSettings: the desktop player's look, key and window settings, kept in the save, and the
// settings page's controls for them.
//
//   prefs            "LookSensitivity" float 1 and "ZoomedSensitivity" float 0.5 (both 0.1 .. 5,
//                    multiplying mouse and stick look; the second while zoomed), "InvertY" int 0/1,
//                    "Fullscreen" int 0/1, "Bind_Fire" "mouse 0", "Bind_Zoom" "mouse 1",
//                    "Bind_Reload" "r", "Bind_Pause" "escape", "Bind_Targets" "tab" (key names of
//                    keys.hpp), "BulletCamera" int 0/1 (default 1: a kill shot of a sniper rifle
//                    is shown from the bullet's side). A value out of range or an unknown key
//                    name is bad data: logged, and the default is used.
//   statics          look_sensitivity(), zoomed_sensitivity(), invert_y(), fullscreen(),
//                    bullet_camera(), binding()
//                    read the prefs; the setters clamp and write them
//   the page         start: the sliders and toggles show the stored values, the binding buttons
//                    their keys; their change events call the operations below
//   StartRebind(a)   the next key or mouse button that goes down becomes action a's binding
//                    ("escape" cancels unless a is the pause action); the button reads "..." meanwhile

#include <string>
#include <string_view>

#include "engine/scene/component.hpp"

namespace tf {
class Slider;
class Text;
class Toggle;
} // namespace tf

enum class HuntAction { Fire, Zoom, Reload, Pause, Targets };
inline constexpr int hunt_action_count = 5;

class DesktopSettings : public tf::Component {
    TF_COMPONENT(DesktopSettings, tf::Component)
public:
    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 5;
    static constexpr float kDefaultLook = 1;
    static constexpr float kDefaultZoomed = 0.5f;

    void start() override;
    void update() override;

    void SetLookSensitivity(float value);
    void SetZoomedSensitivity(float value);
    void SetInvertY(bool on);
    void SetFullscreen(bool on);
    void SetBulletCamera(bool on);
    void StartRebind(int action);

    static float look_sensitivity();
    static float zoomed_sensitivity();
    static bool invert_y();
    static bool fullscreen();
    static bool bullet_camera();
    /// The key name bound to an action.
    static std::string binding(HuntAction action);
    /// The pref key of an action's binding ("Bind_Fire", ...).
    static std::string_view binding_key(HuntAction action);
    static std::string_view default_binding(HuntAction action);
    static void set_look_sensitivity(float value);
    static void set_zoomed_sensitivity(float value);
    static void set_invert_y(bool on);
    static void set_fullscreen(bool on);
    static void set_bullet_camera(bool on);
    /// False (bad data, nothing stored) for a name keys.hpp does not know.
    static bool set_binding(HuntAction action, std::string_view key_name);

    tf::Ref<tf::Slider> Slider_Look;
    tf::Ref<tf::Slider> Slider_Zoomed;
    tf::Ref<tf::Toggle> Toggle_InvertY;
    tf::Ref<tf::Toggle> Toggle_Fullscreen;
    tf::Ref<tf::Toggle> Toggle_BulletCam;
    tf::Ref<tf::Text> Text_Bind[hunt_action_count];
    int rebinding = -1; ///< the action waiting for its key, -1 for none

private:
    void show_bindings();
};
