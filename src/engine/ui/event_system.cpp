/*
 * Turns each frame's touches, mouse, keys and gamepad buttons into calls on UI components, and
 * tells scripts which control runs an operation and what blocks it. run_phase passes pointers one
 * by one to route, which raycasts into the kept draw list, walks up the parents to a handler and
 * delivers through send. Only after that does navigate move or press the focus, so it works on
 * what the handlers left behind. Routing, focus search and script queries share that draw list,
 * and explain_click_blocker is the common test for whether a control can be pressed.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_layout.hpp"

namespace tf {

EventSystem& event_system() {
    return event_system(Engine::current());
}

EventSystem& event_system(Engine& engine) {
    return engine.service<EventSystem>();
}

// Starts at `from` itself, so a hit on a picture inside a control finds the control by walking up.
// The kind matters: one hit can give different objects for Down, Click and Drag. A null `from`
// skips the loop and gives nullptr.
GameObject* find_pointer_handler(GameObject* from, PointerEventKind kind) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->game_object();
        for (const auto& c : go.components()) {
            if (!c->is_active_and_enabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && h->handles(kind)) return &go;
        }
    }
    return nullptr;
}

// ---- canvases and the draw list -----------------------------------------------------------------

namespace {
/// How many frames an opened page may take to show its first control (its entry animations).
constexpr int kOpeningFrames = 120;
} // namespace

void mark_ui_changed(const Component& c) {
    if (EventSystem* es = c.game_object().engine().system<EventSystem>()) es->mark_ui_changed();
}

void EventSystem::add_canvas(Canvas& canvas) {
    // Marked before the duplicate check, so adding a canvas that is already listed still gets the
    // list rebuilt.
    list_.mark_changed();
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (const auto& r : canvases_)
        if (r.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
    // Reached only for a canvas that was not listed, so a repeated add does not renew its claim on
    // the focus; one that was removed and added again gets a new claim.
    opened_.push_back({Ref<Canvas>(&canvas), kOpeningFrames});
}

void EventSystem::remove_canvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
    list_.forget_objects();
}

void EventSystem::on_object_destroyed(GameObject&) {
    // The list's records may point into it.
    list_.forget_objects();
}

namespace {
// The items are in drawing order, so walking from the back makes the first match the one drawn on
// top.
GameObject* topmost_at(const std::vector<UiDrawItem>& items, Vector2 p) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycast_target && it->blocks_raycasts && it->screen_rect.contains(p))
            return &it->graphic->game_object();
    return nullptr;
}
} // namespace

const std::vector<UiDrawItem>& EventSystem::draw_list() const {
    return list_.items(canvases_);
}

GameObject* EventSystem::raycast(Vector2 screen_point) const {
    return topmost_at(draw_list(), screen_point);
}

bool EventSystem::is_pointer_over_game_object(int finger_id) const {
    const Input& in = input();
    if (finger_id < 0) {
        Vector3 m = in.mouse_position();
        return raycast({m.x, m.y}) != nullptr;
    }
    const Touch* t = in.find_touch(finger_id);
    return t && raycast(t->position) != nullptr;
}

// ---- routing ------------------------------------------------------------------------------------

EventSystem::Pointer& EventSystem::pointer(int id) {
    // Creates the entry on first use. push_back may move the others, so a reference from an
    // earlier call must not be kept across this one.
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

void EventSystem::run_phase(Phase phase, Engine& engine) {
    // Being disabled skips navigate as well as routing, and leaves pointers_ as they were, presses
    // included.
    if (phase != Phase::Input || !enabled_) return;
    Input* in = engine.system<Input>();
    if (!in) return;
    // Cleared for all, then set again for each pointer the devices still report; what stays false
    // has gone and is released and erased below.
    for (auto& p : pointers_)
        p.seen = false;

    // By index, one touch copied at a time: handlers run in between.
    for (size_t i = 0; i < in->touches().size(); ++i) {
        const Touch t = in->touches()[i];
        Pointer& p = pointer(t.finger_id);
        p.seen = true;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        route(p, t.position, t.phase == TouchPhase::Began, ended, t.phase == TouchPhase::Canceled, true);
    }
    const MouseState& m = in->device_mouse();
    if (m.present) {
        // The mouse is pointer -1, the same id is_pointer_over_game_object takes for it by
        // default.
        Pointer& p = pointer(-1);
        p.seen = true;
        route(p, m.position, m.down[0], m.up[0], false, false);
    }
    // A finger that vanished without ending (the source was switched) is released as canceled.
    for (size_t i = 0; i < pointers_.size(); ++i)
        if (!pointers_[i].seen && (pointers_[i].pressed || pointers_[i].hover))
            route(pointers_[i], pointers_[i].last_position, false, true, true, true);
    // The cancel above has already ended any press and hover of an unseen pointer, so erasing it
    // loses no Up or Exit. A finger id that comes back later starts from a fresh entry.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });

    // Decides whether navigate hides the focus frame. This is wider than routing: a resting touch
    // or any mouse button counts, though only button 0 is routed.
    const MouseState& dm = in->device_mouse();
    bool pointer_used = !in->touches().empty() || in->pointer_motion().x != 0 || in->pointer_motion().y != 0;
    for (int b = 0; b < mouse_button_count && !pointer_used; ++b)
        pointer_used = dm.down[b];
    pointer_used = pointer_used || dm.delta.x != 0 || dm.delta.y != 0;
    navigate(*in, pointer_used);
}

// Handles one pointer for one frame in a fixed order: hover, then press or drag, then release.
// Enter therefore reaches a control before its Down, and a touch gets its Exit after Up and Click.
void EventSystem::route(Pointer& p, Vector2 position, bool down, bool up, bool canceled, bool is_touch) {
    PointerEventData d;
    d.pointer_id = p.id;
    d.position = position;
    d.press_position = p.press_position;
    // A press starts with no movement. Without this a new finger landing at (300, 200), whose
    // last_position is still (0, 0), would report a delta of (300, 200).
    d.delta = down ? Vector2{} : position - p.last_position;
    GameObject* hit = raycast(position);
    d.hit = hit;

    // The mouse hovers with no button held, a touch only from its press on.
    if (!is_touch || down || p.pressed) set_hover(p, find_pointer_handler(hit, PointerEventKind::Enter), d);

    if (down) {
        p.pressed = true;
        p.press_position = d.press_position = position;
        GameObject* target = find_pointer_handler(hit, PointerEventKind::Down);
        send(target, PointerEventKind::Down, d);
        // With no Down handler under the pointer, the Click handler is remembered instead, so an
        // object that takes only clicks can still match at release.
        p.press = target ? target : find_pointer_handler(hit, PointerEventKind::Click);
        // Looked up apart from the press target, so a control can take the press while one of its
        // parents takes the drag.
        p.drag = find_pointer_handler(hit, PointerEventKind::Drag);
    } else if (p.pressed && !up && (d.delta.x != 0 || d.delta.y != 0)) {
        // Goes to the object found at the press, even after the pointer has left it. A pointer
        // that has not moved sends nothing.
        send(p.drag.get(), PointerEventKind::Drag, d);
    }

    if (up && p.pressed) {
        GameObject* pressed = p.press.get();
        send(pressed, PointerEventKind::Up, d);
        // Raycasts again instead of using `hit`, because the Down or Up handlers may have changed
        // what lies under the pointer.
        GameObject* under = find_pointer_handler(raycast(position), PointerEventKind::Click);
        if (!canceled && pressed && pressed == under) send(pressed, PointerEventKind::Click, d);
        p.pressed = false;
        p.press = nullptr;
        p.drag = nullptr;
    }
    // A lifted finger is over nothing, so its hover ends here; the mouse keeps hovering after its
    // release.
    if (up && is_touch) set_hover(p, nullptr, d);
    // Must come last: the delta above is measured from the position of the previous frame.
    p.last_position = position;
}

// Exit goes to the old object before Enter goes to the new one. Either may be null, which send
// ignores, and an unchanged target sends nothing.
void EventSystem::set_hover(Pointer& p, GameObject* target, const PointerEventData& d) {
    GameObject* old = p.hover.get();
    if (old == target) return;
    p.hover = target;
    send(old, PointerEventKind::Exit, d);
    send(target, PointerEventKind::Enter, d);
}

void EventSystem::send(GameObject* target, PointerEventKind kind, const PointerEventData& d) {
    if (!target) return;
    // By index over the components there now: a handler may add more (they are not freed before the
    // end of the frame), and the kept draw list notices whatever a handler changes on screen.
    const size_t count = target->components().size();
    // Components added by a handler do not get this event, as the count is taken beforehand. The
    // state is tested again for each one, so a component disabled by an earlier handler on the
    // same object is skipped.
    for (size_t i = 0; i < count; ++i) {
        Component* c = target->components()[i].get();
        if (!c->alive() || !c->is_active_and_enabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !h->handles(kind)) continue;
        target->engine().guarded("pointer event", c, [&] { h->on_pointer_event(kind, d); });
    }
}

// ---- focus --------------------------------------------------------------------------------------

Selectable* EventSystem::focused() const {
    return focus_.get();
}

void EventSystem::set_focus(Selectable* s, bool show) {
    focus_ = s;
    // `show` can only turn the frame on; passing false leaves a frame that is already showing as
    // it is.
    if (show) focus_visible_ = true;
}

std::optional<Rect> EventSystem::focus_frame() const {
    const Selectable* s = focused();
    // A focused control that is covered or hidden keeps the focus but gets no frame until it can
    // be pressed again.
    if (!focus_visible_ || !navigation_ || !s || !explain_click_blocker(s).empty()) return std::nullopt;
    if (auto* rt = s->game_object().get_component<RectTransform>()) return rt->world_rect();
    return std::nullopt;
}

// Follows the draw list, so a control is found only through a graphic on its own object. An object
// with several graphics comes up several times, hence the search in `out`. Each test may raycast,
// so the cost grows with controls times graphics; fetch the result once and reuse it.
std::vector<Selectable*> EventSystem::pressable_controls() const {
    std::vector<Selectable*> out;
    for (const UiDrawItem& item : draw_list()) {
        GameObject& go = item.graphic->game_object();
        for (Selectable* s : go.get_components<Selectable>())
            if (std::find(out.begin(), out.end(), s) == out.end() && explain_click_blocker(s).empty())
                out.push_back(s);
    }
    return out;
}

Selectable* EventSystem::first_pressable(const Canvas* on) const {
    for (Selectable* s : pressable_controls()) {
        if (!on) return s;
        // Looks at every ancestor, so a control on a canvas nested inside `on` counts as well.
        for (Transform* t = &s->transform(); t; t = t->parent())
            if (t->game_object().get_component<Canvas>() == on) return s;
    }
    return nullptr;
}

namespace {

Vector2 direction_vector(NavDirection d) {
    switch (d) {
    case NavDirection::Up:
        return {0, 1};
    case NavDirection::Down:
        return {0, -1};
    case NavDirection::Left:
        return {-1, 0};
    case NavDirection::Right:
        // Right leaves the switch for the final return, which gives every path a result.
        break;
    }
    return {1, 0};
}

Selectable* explicit_neighbour(const Selectable& s, NavDirection d) {
    switch (d) {
    case NavDirection::Up:
        return s.nav_up.get();
    case NavDirection::Down:
        return s.nav_down.get();
    case NavDirection::Left:
        return s.nav_left.get();
    case NavDirection::Right:
        break;
    }
    return s.nav_right.get();
}

} // namespace

Selectable* EventSystem::find_neighbour(const Selectable& from, NavDirection dir) const {
    return find_neighbour(from, dir, pressable_controls());
}

Selectable* EventSystem::find_neighbour(const Selectable& from, NavDirection dir,
                                        const std::vector<Selectable*>& candidates) const {
    // An explicit neighbour that cannot be pressed now does not stop the move; the search by
    // position takes over.
    if (Selectable* n = explicit_neighbour(from, dir))
        if (explain_click_blocker(n).empty()) return n;
    const Vector2 u = direction_vector(dir);
    const Vector2 origin = center_of(from);
    Selectable* best = nullptr;
    float best_score = 0;
    for (Selectable* c : candidates) {
        if (c == &from) continue;
        const Vector2 d = center_of(*c) - origin;
        const float along = d.x * u.x + d.y * u.y;
        // Drops what lies behind or exactly sideways, and also a control with the same centre, for
        // which the score would divide by zero.
        if (along <= 0) continue;
        // Moving right from (100, 100), a control at (200, 100) scores 100 / 10000 = 0.01, and one
        // at (160, 180), just as far away, scores 60 / 10000 = 0.006. The one straight ahead wins.
        const float score = along / (d.x * d.x + d.y * d.y);
        if (score > best_score) {
            best = c;
            best_score = score;
        }
    }
    return best;
}

// Settles the focus claims of opened pages first, then reads the keys, so a key pressed in the
// same frame already acts on the new page.
void EventSystem::navigate(Input& in, bool pointer_used) {
    if (pointer_used) focus_visible_ = false;
    // A page that opened takes the focus to its first control (the topmost page of several).
    std::erase_if(opened_, [](Opened& o) {
        // The tests short-circuit, so a dead reference is not followed and only an active canvas
        // counts down. Starting from 120, the claim survives 120 calls and is dropped on the
        // 121st.
        return !o.canvas || !o.canvas->is_active_and_enabled() || --o.frames_left < 0;
    });
    if (!opened_.empty()) {
        // The topmost opened page with controls of its own; one still sliding in (nothing
        // pressable yet) keeps its claim for a later frame. Pages without controls (backdrops,
        // fades) claim nothing.
        const Canvas* page = nullptr;
        for (const Opened& o : opened_) {
            // Only a lower sort order is passed over, so of two pages with equal order the one
            // opened later wins.
            if (page && o.canvas->sort_order < page->sort_order) continue;
            bool has_controls = false;
            // Asks only for interactable, not pressable: a page still off screen has to count
            // here, or its claim would be thrown away below.
            for (Selectable* c : o.canvas->game_object().get_components_in_children<Selectable>())
                has_controls = has_controls || c->is_interactable();
            if (has_controls) page = o.canvas.get();
        }
        if (!page)
            opened_.clear();
        else if (Selectable* first = first_pressable(page)) {
            // Does not touch focus_visible_, so opening a page moves the focus without drawing a
            // frame by itself.
            focus_ = first;
            opened_.clear();
        }
    }
    // Comes after the claims, so the focus still follows opened pages while navigation is off.
    if (!navigation_) return;

    const GamepadState& pad = in.gamepad();
    std::optional<NavDirection> dir;
    // One direction per frame: with several keys down at once, the first in the order up, down,
    // left, right counts.
    if (in.get_key_down("up") || pad.button_down(GamepadButton::DpadUp))
        dir = NavDirection::Up;
    else if (in.get_key_down("down") || pad.button_down(GamepadButton::DpadDown))
        dir = NavDirection::Down;
    else if (in.get_key_down("left") || pad.button_down(GamepadButton::DpadLeft))
        dir = NavDirection::Left;
    else if (in.get_key_down("right") || pad.button_down(GamepadButton::DpadRight))
        dir = NavDirection::Right;
    const bool submit =
        in.get_key_down("return") || in.get_key_down("enter") || pad.button_down(GamepadButton::A);
    if (!dir && !submit) return;

    Selectable* current = focused();
    if (current && !explain_click_blocker(current).empty()) current = nullptr;
    if (!current) {
        // The focus went (its page closed or it is covered): start again from the topmost page.
        const std::vector<Selectable*> all = pressable_controls();
        // The last pressable control in drawing order lies on the topmost page; the focus goes to
        // the first one on its canvas.
        current = all.empty() ? nullptr
                              : first_pressable(all.back()->game_object().get_component_in_parent<Canvas>());
        focus_ = current;
        if (!current) return;
        // The key that finds the focus again only shows where it is.
        focus_visible_ = true;
        return;
    }
    // A direction wins over a submit key pressed in the same frame, which is then ignored.
    if (dir) {
        if (!focus_visible_) {
            focus_visible_ = true;
            return;
        }
        if (Selectable* next = find_neighbour(*current, *dir)) focus_ = next;
        return;
    }
    // Unlike a direction key, submit acts even while the frame is hidden: it shows the frame and
    // presses at once.
    focus_visible_ = true;
    PointerEventData d;
    d.position = d.press_position = center_of(*current);
    d.hit = &current->game_object();
    // Sent straight to the focused object, past route, so the control gets a Click with no Down or
    // Up around it.
    send(&current->game_object(), PointerEventKind::Click, d);
}

// ---- script helpers -----------------------------------------------------------------------------

namespace {

// Strips spaces and tabs only. The result points into the caller's text and must not outlive it.
std::string_view trim_view(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool is_name(std::string_view s) {
    // Needed because all_of is true for an empty range, which would let ".Op" pass as a reference.
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == ':';
    });
}

// The list of types whose bound calls find_control_by_operation can see; a new kind of control
// with bound calls needs a branch here, or it is not found.
template <class F> void for_each_bound_call(Component* c, F&& f) {
    if (auto* b = dynamic_cast<Button*>(c)) {
        for (const auto& call : b->on_click.calls)
            f(call);
    } else if (auto* s = dynamic_cast<Slider*>(c)) {
        for (const auto& call : s->on_value_changed.calls)
            f(call);
    } else if (auto* t = dynamic_cast<Toggle*>(c)) {
        for (const auto& call : t->on_value_changed.calls)
            f(call);
    } else if (auto* d = dynamic_cast<Dropdown*>(c)) {
        for (const auto& call : d->on_value_changed.calls)
            f(call);
    } else if (auto* e = dynamic_cast<EventTrigger*>(c)) {
        for (const auto& entry : e->triggers)
            for (const auto& call : entry.callback.calls)
                f(call);
    }
}

} // namespace

// Splits at the first dot and the first parenthesis after it: `Shop.Buy("gold")` gives class Shop,
// operation Buy and argument gold.
std::optional<OperationRef> parse_operation_ref(std::string_view text) {
    text = trim_view(text);
    size_t dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    OperationRef out;
    out.class_name = std::string(text.substr(0, dot));
    std::string_view rest = text.substr(dot + 1);
    size_t open = rest.find('(');
    if (open != std::string_view::npos) {
        if (rest.back() != ')') return std::nullopt;
        // The 2 stands for both parentheses: in `Buy(x)` open is 3 and the size 6, leaving one
        // character. `Buy()` gives an empty argument, which is not the same as none: it matches
        // only calls whose argument text is empty.
        std::string_view arg = trim_view(rest.substr(open + 1, rest.size() - open - 2));
        // The size test keeps a single quote mark from counting as both ends. Spaces inside the
        // quotes survive, as trimming came before.
        if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') arg = arg.substr(1, arg.size() - 2);
        out.argument = std::string(arg);
        rest = rest.substr(0, open);
    }
    out.operation = std::string(trim_view(rest));
    if (!is_name(out.class_name) || !is_name(out.operation)) return std::nullopt;
    return out;
}

Component* EventSystem::find_control_by_operation(std::string_view op_text) const {
    auto ref = parse_operation_ref(op_text);
    if (!ref) return nullptr;
    const ClassInfo* cls = ClassRegistry::find(ref->class_name);
    auto matches = [&](const BoundCall& call) {
        Component* t = call.target.get();
        if (!t || call.operation != ref->operation) return false;
        // A registered class also matches targets derived from it; an unregistered name has to
        // equal the target's class name exactly.
        bool class_ok = cls ? t->class_info().is_a(*cls) : t->class_info().name == ref->class_name;
        if (!class_ok) return false;
        return !ref->argument || arg_to_text(call.argument) == *ref->argument;
    };
    std::vector<Component*> found;
    for (GameObject* go : Engine::current().objects()) {
        if (go->destroy_pending()) continue;
        for (const auto& c : go->components()) {
            bool hit = false;
            for_each_bound_call(c.get(), [&](const BoundCall& call) { hit = hit || matches(call); });
            if (hit) found.push_back(c.get());
        }
    }
    // The first match is still returned when all are blocked, so the caller can ask
    // explain_click_blocker about it.
    for (Component* c : found)
        if (explain_click_blocker(c).empty()) return c;
    return found.empty() ? nullptr : found.front();
}

Vector2 EventSystem::center_of(const Component& control) const {
    if (auto* rt = control.game_object().get_component<RectTransform>()) return rt->world_rect().center();
    return UiLayout::frame_of(control.transform()).origin;
}

// The first failing test gives the answer, so their order is part of the result: a disabled
// control that is also off screen reports "disabled". The raycast comes last, once the control is
// known to be active, on a canvas and on screen.
std::string EventSystem::explain_click_blocker(const Component* control) const {
    if (!control || !control->alive() || control->game_object().destroy_pending()) return "missing";
    GameObject& go = control->game_object();
    if (!go.active_in_hierarchy()) return "hidden";
    if (!control->enabled()) return "disabled";
    bool on_canvas = false;
    for (Transform* t = &go.transform(); t; t = t->parent())
        for (Canvas* c : t->game_object().get_components<Canvas>()) {
            on_canvas = true;
            // A disabled canvas anywhere above hides the control, not just the nearest one.
            if (!c->enabled()) return "hidden";
        }
    if (!on_canvas) return "hidden";
    if (auto* s = dynamic_cast<const Selectable*>(control)) {
        if (!s->is_interactable()) return "not interactable";
    } else if (!groups_allow_interaction(go)) {
        return "not interactable";
    }
    const Vector2 c = center_of(*control);
    const Input& in = input();
    if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(in.screen_width()) ||
        c.y >= static_cast<float>(in.screen_height()))
        return "off screen";
    GameObject* hit = raycast(c);
    if (!hit) return "not a raycast target";
    // These types are tested with the Click handler; others, such as Slider and EventTrigger, with
    // the Down handler.
    bool clicks = dynamic_cast<const Button*>(control) || dynamic_cast<const Toggle*>(control) ||
                  dynamic_cast<const Dropdown*>(control);
    GameObject* handler =
        find_pointer_handler(hit, clicks ? PointerEventKind::Click : PointerEventKind::Down);
    // The hit may be a child graphic, since the walk upwards still ends at the control. A child
    // that handles the event itself counts as covering it.
    if (handler == &go) return "";
    return "covered by " + hit->transform().path();
}

} // namespace tf
