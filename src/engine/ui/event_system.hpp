#pragma once
// EventSystem: routes pointer input to the UI and answers questions about it.
//
//   event_system()      the running engine's event system (the engine makes it right after Screen)
//   routing             every frame, in the input phase after Input: the mouse (button 0) and each
//                       touch are pointers. A pointer hits the topmost raycast target under it:
//                       a live Graphic with raycast_target on an enabled canvas whose screen
//                       rectangle contains the point, not under a CanvasGroup that lets rays through.
//                       Topmost = highest canvas sort order, then last in drawing order (depth first:
//                       a later sibling or a child draws over). Each event goes to the nearest object
//                       from the hit graphic upwards with a live handler for it (Button, Toggle,
//                       Slider, Dropdown, EventTrigger): Enter / Exit as the pointer comes and goes
//                       (touches only while down), Down on press, Drag while it moves pressed, Up on
//                       release to the pressed object, and Click when the release is over that
//                       same object (not for a canceled touch).
//   draw_list()         every live graphic in drawing order, with its screen rectangle, sort order and
//                       the CanvasGroup settings above it (the renderer draws from this); kept
//                       between frames, built again only when the UI changed (ui_draw_list.hpp)
//   raycast(point)      the object of the topmost raycast target at a screen point, or nullptr (from
//                       the kept list, as routing and is_pointer_over_game_object)
//   is_pointer_over_game_object(finger)  the mouse (-1) or that finger is over a raycast target
//   script helpers      find_control_by_operation("Class.Op" or "Class.Op(ARG)"), explain_click_blocker,
//                       center_of: what the automation script's click / press / release use
//
//   focus               keyboard and gamepad navigation, after pointer routing in the same phase:
//                       one focused Selectable. Arrow keys and the d-pad move it to the control's
//                       explicit neighbour (Selectable::nav_*) when that can be pressed now, else
//                       to the nearest pressable control in that direction (find_neighbour);
//                       Enter (return, keypad enter) and A press it (a Click, as a pointer would).
//                       "Pressable" is what a pointer click at its centre would reach
//                       (explain_click_blocker is ""), so controls under a popup are skipped. When
//                       a canvas with controls is enabled the focus goes to its first pressable
//                       control (drawing order; the topmost such canvas of several), as soon as
//                       one is pressable (a page sliding in), for at most 120 frames. The focus
//                       is drawn (focus_frame) only after a navigation key; pointer use hides it
//                       again, and a first direction key while hidden only shows it.
//                       set_navigation_enabled(false) (a hunt holding the pointer) leaves those
//                       keys to the game and hides the frame. The back key is
//                       Input::back_key_down (Esc or B), read by the game.
//
// Handlers run inside routing; later events of the same frame see what they changed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/ui_draw_list.hpp"

namespace tf {

class Canvas;
class Component;
class Graphic;
class Input;
class Selectable;

enum class NavDirection { Up, Down, Left, Right };

/// "Class.Operation" or "Class.Operation(ARG)" taken apart.
struct OperationRef {
    std::string class_name;
    std::string operation;
    std::optional<std::string> argument;
};
/// nullopt when the text is not of that form.
std::optional<OperationRef> parse_operation_ref(std::string_view text);

class EventSystem : public EngineSystem {
public:
    void run_phase(Phase phase, Engine& engine) override;
    void on_object_destroyed(GameObject& go) override;

    /// While disabled no pointer events are routed (queries still answer).
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }

    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);

    /// The kept list, brought up to date first.
    const std::vector<UiDrawItem>& draw_list() const;
    /// Something the draw list is built from changed: the next read builds it again.
    void mark_ui_changed() { list_.mark_changed(); }
    GameObject* raycast(Vector2 screen_point) const;
    bool is_pointer_over_game_object(int finger_id = -1) const;

    /// The Button, Toggle, Slider, Dropdown or EventTrigger with a bound call to that operation
    /// (and argument, when one is given; compared as text). The target matches by class name or a
    /// base class name. Several matches: the first that can be clicked now, else the first.
    /// nullptr when there is none or the text is malformed.
    Component* find_control_by_operation(std::string_view op_text) const;
    /// Why a pointer press at the control's centre would not reach it now: "missing", "hidden"
    /// (inactive, or its canvas is disabled or missing), "disabled", "not interactable",
    /// "off screen", "not a raycast target", "covered by <object path>"; "" when it would.
    std::string explain_click_blocker(const Component* control) const;
    /// Centre of the control's rectangle in screen pixels (origin bottom left).
    Vector2 center_of(const Component& control) const;

    // Focus
    Selectable* focused() const;
    /// Focuses `s` (nullptr clears); the frame shows when `show` is set.
    void set_focus(Selectable* s, bool show = false);
    bool focus_visible() const { return focus_visible_ && focused(); }
    /// Where the focus frame is drawn (the focused control's screen rectangle) while it shows.
    std::optional<Rect> focus_frame() const;
    bool navigation_enabled() const { return navigation_; }
    void set_navigation_enabled(bool on) { navigation_ = on; }
    /// Every control a pointer could press now, in drawing order.
    std::vector<Selectable*> pressable_controls() const;
    /// The control focus moves to from `from` in `dir`: the explicit neighbour when it is
    /// pressable; else among `candidates` (default: every pressable control) those whose centre
    /// lies ahead (positive distance along `dir`), the one with the highest
    /// along / squared distance (near and straight ahead first; the first in drawing order on a
    /// tie); nullptr when none lies that way.
    Selectable* find_neighbour(const Selectable& from, NavDirection dir) const;
    Selectable* find_neighbour(const Selectable& from, NavDirection dir,
                               const std::vector<Selectable*>& candidates) const;

private:
    struct Pointer {
        int id = -1;
        bool pressed = false;
        bool seen = false;
        Vector2 press_position{};
        Vector2 last_position{};
        Ref<GameObject> hover;
        Ref<GameObject> press;
        Ref<GameObject> drag;
    };
    Pointer& pointer(int id);
    void route(Pointer& p, Vector2 position, bool down, bool up, bool canceled, bool is_touch);
    void set_hover(Pointer& p, GameObject* target, const PointerEventData& d);
    void send(GameObject* target, PointerEventKind kind, const PointerEventData& d);
    void navigate(Input& in, bool pointer_used);
    Selectable* first_pressable(const Canvas* on) const;

    bool enabled_ = true;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Pointer> pointers_;
    Ref<Selectable> focus_;
    bool focus_visible_ = false;
    bool navigation_ = true;
    struct Opened {
        Ref<Canvas> canvas;
        int frames_left; ///< a page that shows nothing pressable this long gives up its claim
    };
    std::vector<Opened> opened_;

    mutable UiDrawList list_;
};

/// Marks the draw list of the component's engine as changed (the UI components call this).
void mark_ui_changed(const Component& c);

/// The running engine's event system (the engine makes it after Input, whose frame it routes).
EventSystem& event_system();
EventSystem& event_system(Engine& engine);

/// The nearest object from `from` upwards with a live handler for `kind`, or nullptr.
GameObject* find_pointer_handler(GameObject* from, PointerEventKind kind);

} // namespace tf
