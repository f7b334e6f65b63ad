#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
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

void EventSystem::add_canvas(Canvas& canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (const auto& r : canvases_)
        if (r.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
    cache_valid_ = false;
}

void EventSystem::remove_canvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
    cache_valid_ = false;
}

namespace {

struct GroupState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
};

void visit(Transform& t, const UiFrame& frame, int sort, GroupState groups, bool is_root,
           std::vector<UiDrawItem>& out) {
    // One pass over the components, comparing class information rather than casting: this walk
    // runs for every element at least once a frame.
    static const ClassInfo& canvas_info = Canvas::static_class_info();
    static const ClassInfo& group_info = CanvasGroup::static_class_info();
    static const ClassInfo& graphic_info = Graphic::static_class_info();
    GameObject& go = t.game_object();
    const size_t first = out.size();
    bool have_rect = false;
    Rect screen;
    for (const auto& comp : go.components()) {
        const ClassInfo& info = comp->class_info();
        if (info.is_a(graphic_info)) {
            if (!comp->is_active_and_enabled()) continue;
            if (!have_rect) {
                screen = frame.screen_rect();
                have_rect = true;
            }
            out.push_back({static_cast<Graphic*>(comp.get()), screen, sort, 0, true, true});
        } else if (info.is_a(group_info)) {
            auto* g = static_cast<CanvasGroup*>(comp.get());
            if (!g->enabled()) continue;
            if (g->ignore_parent_groups) groups = {};
            groups.alpha *= g->alpha;
            groups.blocks = groups.blocks && g->blocks_raycasts;
            groups.interactable = groups.interactable && g->interactable;
        } else if (!is_root && info.is_a(canvas_info)) {
            auto* c = static_cast<Canvas*>(comp.get());
            if (!c->enabled()) {
                out.resize(first);
                return;
            }
            if (c->override_sorting) sort = c->sort_order;
        }
    }
    // Groups and a nested canvas apply to every graphic of the object, whatever the order of its
    // components.
    for (size_t i = first; i < out.size(); ++i) {
        out[i].sort_order = sort;
        out[i].alpha = groups.alpha;
        out[i].blocks_raycasts = groups.blocks;
        out[i].interactable = groups.interactable;
    }
    for (Transform* child : t.children())
        if (child->game_object().active_in_hierarchy())
            visit(*child, UiLayout::child_frame(frame, *child), sort, groups, false, out);
}

} // namespace

std::vector<UiDrawItem> EventSystem::draw_list() const {
    struct Root {
        Canvas* canvas;
        std::vector<int> key; // hierarchy position: root index, then sibling indices
    };
    std::vector<Root> roots;
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (c && c->is_active_and_enabled() && c->is_root()) roots.push_back({c, {}});
    }
    if (roots.size() > 1) {
        std::unordered_map<const GameObject*, int> root_index;
        int i = 0;
        for (GameObject* go : roots.front().canvas->game_object().engine().objects())
            if (!go->transform().parent()) root_index[go] = i++;
        for (Root& r : roots) {
            for (Transform* n = &r.canvas->transform(); n; n = n->parent())
                r.key.push_back(n->parent() ? n->sibling_index() : root_index[&n->game_object()]);
            std::reverse(r.key.begin(), r.key.end());
        }
        std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
            if (a.canvas->sort_order != b.canvas->sort_order)
                return a.canvas->sort_order < b.canvas->sort_order;
            return a.key < b.key;
        });
    }
    std::vector<UiDrawItem> out;
    for (const Root& r : roots)
        visit(r.canvas->transform(), UiLayout::canvas_frame(*r.canvas), r.canvas->sort_order, {}, true, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const UiDrawItem& a, const UiDrawItem& b) { return a.sort_order < b.sort_order; });
    return out;
}

namespace {
GameObject* topmost_at(const std::vector<UiDrawItem>& items, Vector2 p) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycast_target && it->blocks_raycasts && it->screen_rect.contains(p))
            return &it->graphic->game_object();
    return nullptr;
}
} // namespace

GameObject* EventSystem::raycast(Vector2 screen_point) const {
    return topmost_at(draw_list(), screen_point);
}

GameObject* EventSystem::raycast_cached(Vector2 point) {
    if (!cache_valid_) {
        cache_ = draw_list();
        cache_valid_ = true;
    }
    return topmost_at(cache_, point);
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
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

void EventSystem::run_phase(Phase phase, Engine& engine) {
    if (phase != Phase::Input || !enabled_) return;
    Input* in = engine.system<Input>();
    if (!in) return;
    cache_valid_ = false;
    for (auto& p : pointers_)
        p.seen = false;

    const std::vector<Touch> touches = in->touches();
    for (const Touch& t : touches) {
        Pointer& p = pointer(t.finger_id);
        p.seen = true;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        route(p, t.position, t.phase == TouchPhase::Began, ended, t.phase == TouchPhase::Canceled, true);
    }
    const MouseState& m = in->device_mouse();
    if (m.present) {
        Pointer& p = pointer(-1);
        p.seen = true;
        route(p, m.position, m.down[0], m.up[0], false, false);
    }
    // A finger that vanished without ending (the source was switched) is released as canceled.
    for (size_t i = 0; i < pointers_.size(); ++i)
        if (!pointers_[i].seen && (pointers_[i].pressed || pointers_[i].hover))
            route(pointers_[i], pointers_[i].last_position, false, true, true, true);
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

void EventSystem::route(Pointer& p, Vector2 position, bool down, bool up, bool canceled, bool is_touch) {
    PointerEventData d;
    d.pointer_id = p.id;
    d.position = position;
    d.press_position = p.press_position;
    d.delta = down ? Vector2{} : position - p.last_position;
    GameObject* hit = raycast_cached(position);
    d.hit = hit;

    if (!is_touch || down || p.pressed) set_hover(p, find_pointer_handler(hit, PointerEventKind::Enter), d);

    if (down) {
        p.pressed = true;
        p.press_position = d.press_position = position;
        GameObject* target = find_pointer_handler(hit, PointerEventKind::Down);
        send(target, PointerEventKind::Down, d);
        p.press = target ? target : find_pointer_handler(hit, PointerEventKind::Click);
        p.drag = find_pointer_handler(hit, PointerEventKind::Drag);
    } else if (p.pressed && !up && (d.delta.x != 0 || d.delta.y != 0)) {
        send(p.drag.get(), PointerEventKind::Drag, d);
    }

    if (up && p.pressed) {
        GameObject* pressed = p.press.get();
        send(pressed, PointerEventKind::Up, d);
        GameObject* under = find_pointer_handler(raycast_cached(position), PointerEventKind::Click);
        if (!canceled && pressed && pressed == under) send(pressed, PointerEventKind::Click, d);
        p.pressed = false;
        p.press = nullptr;
        p.drag = nullptr;
    }
    if (up && is_touch) set_hover(p, nullptr, d);
    p.last_position = position;
}

void EventSystem::set_hover(Pointer& p, GameObject* target, const PointerEventData& d) {
    GameObject* old = p.hover.get();
    if (old == target) return;
    p.hover = target;
    send(old, PointerEventKind::Exit, d);
    send(target, PointerEventKind::Enter, d);
}

void EventSystem::send(GameObject* target, PointerEventKind kind, const PointerEventData& d) {
    if (!target) return;
    cache_valid_ = false; // a handler may change what is on screen
    std::vector<Ref<Component>> comps;
    comps.reserve(target->components().size());
    for (const auto& c : target->components())
        comps.emplace_back(c.get());
    for (const auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->is_active_and_enabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !h->handles(kind)) continue;
        target->engine().guarded("pointer event", c, [&] { h->on_pointer_event(kind, d); });
    }
}

// ---- script helpers -----------------------------------------------------------------------------

namespace {

std::string_view trim_view(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool is_name(std::string_view s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == ':';
    });
}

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
        std::string_view arg = trim_view(rest.substr(open + 1, rest.size() - open - 2));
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
    for (Component* c : found)
        if (explain_click_blocker(c).empty()) return c;
    return found.empty() ? nullptr : found.front();
}

Vector2 EventSystem::center_of(const Component& control) const {
    if (auto* rt = control.game_object().get_component<RectTransform>()) return rt->world_rect().center();
    return UiLayout::frame_of(control.transform()).origin;
}

std::string EventSystem::explain_click_blocker(const Component* control) const {
    if (!control || !control->alive() || control->game_object().destroy_pending()) return "missing";
    GameObject& go = control->game_object();
    if (!go.active_in_hierarchy()) return "hidden";
    if (!control->enabled()) return "disabled";
    bool on_canvas = false;
    for (Transform* t = &go.transform(); t; t = t->parent())
        for (Canvas* c : t->game_object().get_components<Canvas>()) {
            on_canvas = true;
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
    bool clicks = dynamic_cast<const Button*>(control) || dynamic_cast<const Toggle*>(control) ||
                  dynamic_cast<const Dropdown*>(control);
    GameObject* handler =
        find_pointer_handler(hit, clicks ? PointerEventKind::Click : PointerEventKind::Down);
    if (handler == &go) return "";
    return "covered by " + hit->transform().path();
}

} // namespace tf
