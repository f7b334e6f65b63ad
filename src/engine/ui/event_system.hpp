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

    bool enabled_ = true;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Pointer> pointers_;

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
