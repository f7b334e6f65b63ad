#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <cstring>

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
    if (EventSystem* es = engine.system<EventSystem>()) return *es;
    input(engine); // routing reads the frame's input, so Input must run first
    return engine.add_system(std::make_unique<EventSystem>());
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

void mark_ui_changed(const Component& c) {
    if (EventSystem* es = c.game_object().engine().system<EventSystem>()) es->mark_ui_changed();
}

void EventSystem::add_canvas(Canvas& canvas) {
    dirty_ = true;
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (const auto& r : canvases_)
        if (r.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void EventSystem::remove_canvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
    dirty_ = true;
}

void EventSystem::on_object_destroyed(GameObject&) {
    // The records may point into it.
    dirty_ = true;
}

namespace {

struct GroupState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
};

float flag(bool b) {
    return b ? 1.0f : 0.0f;
}

std::array<float, 8> settings_of(const Canvas& c) {
    return {flag(c.enabled()),
            flag(c.override_sorting),
            static_cast<float>(c.sort_order),
            static_cast<float>(c.scale_mode),
            c.reference_resolution.x,
            c.reference_resolution.y,
            c.match_width_or_height,
            c.constant_scale_factor};
}

std::array<float, 8> settings_of(const CanvasGroup& g) {
    return {flag(g.enabled()), g.alpha, flag(g.interactable), flag(g.blocks_raycasts),
            flag(g.ignore_parent_groups)};
}

std::array<float, 8> settings_of(const RectTransform& r) {
    return {r.anchor_min.x, r.anchor_min.y, r.anchor_max.x, r.anchor_max.y,
            r.pivot.x,      r.pivot.y,      r.size_delta.x, r.size_delta.y};
}

/// Bit for bit: any write that changes a value counts (a vector's == is approximate).
bool same(const std::array<float, 8>& a, const std::array<float, 8>& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

const ClassInfo& canvas_info() {
    static const ClassInfo& info = Canvas::static_class_info();
    return info;
}

/// The watched component's settings now (a Canvas or a CanvasGroup).
std::array<float, 8> current_settings(const Component& c) {
    if (&c.class_info() == &canvas_info()) return settings_of(static_cast<const Canvas&>(c));
    return settings_of(static_cast<const CanvasGroup&>(c));
}

/// Sibling indices from below the hierarchy root down to `t`, appended to `out`.
void append_sibling_path(const Transform& t, std::vector<int>& out) {
    const size_t first = out.size();
    for (const Transform* n = &t; n->parent(); n = n->parent())
        out.push_back(n->sibling_index());
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

const Transform& top_of(const Transform& t) {
    const Transform* n = &t;
    while (n->parent())
        n = n->parent();
    return *n;
}

} // namespace

/// Walks a root canvas's tree into the kept list, recording what it read.
struct EventSystem::Builder {
    const EventSystem& es;

    void visit(Transform& t, const UiFrame& frame, int sort, GroupState groups, bool is_root) {
        // One pass over the components, comparing class information rather than casting: this walk
        // runs for every element whenever the UI changed.
        static const ClassInfo& group_info = CanvasGroup::static_class_info();
        static const ClassInfo& graphic_info = Graphic::static_class_info();
        static const ClassInfo& rect_info = RectTransform::static_class_info();
        GameObject& go = t.game_object();
        std::vector<UiDrawItem>& out = es.list_;
        const size_t node_at = es.nodes_.size();
        NodeRecord node;
        node.transform = &t;
        node.version = t.version();
        node.child_count = static_cast<uint32_t>(t.children().size());
        node.component_count = static_cast<uint32_t>(go.components().size());
        node.watch_begin = static_cast<uint32_t>(es.watches_.size());
        es.nodes_.push_back(node);
        auto finish = [&](bool walked) {
            NodeRecord& n = es.nodes_[node_at];
            n.rect = node.rect;
            n.rect_settings = node.rect_settings;
            n.walked_children = walked;
            n.watch_end = static_cast<uint32_t>(es.watches_.size());
        };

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
            } else if (&info == &rect_info) {
                node.rect = static_cast<const RectTransform*>(comp.get());
                node.rect_settings = settings_of(*node.rect);
            } else if (info.is_a(group_info)) {
                auto* g = static_cast<CanvasGroup*>(comp.get());
                es.watches_.push_back({g, settings_of(*g)});
                if (!g->enabled()) continue;
                if (g->ignore_parent_groups) groups = {};
                groups.alpha *= g->alpha;
                groups.blocks = groups.blocks && g->blocks_raycasts;
                groups.interactable = groups.interactable && g->interactable;
            } else if (!is_root && info.is_a(canvas_info())) {
                auto* c = static_cast<Canvas*>(comp.get());
                es.watches_.push_back({c, settings_of(*c)});
                if (!c->enabled()) {
                    out.resize(first);
                    finish(false);
                    return;
                }
                if (c->override_sorting) sort = c->sort_order;
            }
        }
        finish(true);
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
                visit(*child, UiLayout::child_frame(frame, *child), sort, groups, false);
    }
};

const std::vector<UiDrawItem>& EventSystem::draw_list() const {
    if (!list_is_current()) rebuild();
    return list_;
}

bool EventSystem::list_is_current() const {
    if (dirty_ || canvas_versions_.size() != canvases_.size()) return false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const Canvas* c = canvases_[i].get();
        if ((c ? c->transform().version() : 0) != canvas_versions_[i]) return false;
    }
    if (roots_.empty()) return true;
    const Input& in = input(roots_.front().canvas->game_object().engine());
    if (in.screen_width() != screen_width_ || in.screen_height() != screen_height_) return false;
    for (const RootRecord& r : roots_) {
        if (!same(settings_of(*r.canvas), r.settings.settings)) return false;
        key_scratch_.clear();
        append_sibling_path(r.canvas->transform(), key_scratch_);
        if (!std::equal(key_scratch_.begin(), key_scratch_.end(), keys_.begin() + r.key_begin,
                        keys_.begin() + r.key_end))
            return false;
    }
    size_t node = 0;
    for (const RootRecord& r : roots_)
        if (!subtree_is_current(r.canvas->transform(), node)) return false;
    return node == nodes_.size();
}

bool EventSystem::subtree_is_current(const Transform& t, size_t& node) const {
    if (node >= nodes_.size()) return false;
    const NodeRecord& n = nodes_[node++];
    if (n.transform != &t || n.version != t.version() || n.child_count != t.children().size() ||
        n.component_count != t.game_object().components().size())
        return false;
    if (n.rect && !same(settings_of(*n.rect), n.rect_settings)) return false;
    for (uint32_t w = n.watch_begin; w < n.watch_end; ++w)
        if (!same(current_settings(*watches_[w].component), watches_[w].settings)) return false;
    if (!n.walked_children) return true;
    for (const Transform* child : t.children())
        if (child->game_object().active_in_hierarchy() && !subtree_is_current(*child, node)) return false;
    return true;
}

void EventSystem::rebuild() const {
    dirty_ = false;
    list_.clear();
    nodes_.clear();
    watches_.clear();
    keys_.clear();
    std::swap(roots_, previous_roots_);
    roots_.clear();
    canvas_versions_.clear();
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        canvas_versions_.push_back(c ? c->transform().version() : 0);
        if (!c || !c->is_active_and_enabled() || !c->is_root()) continue;
        RootRecord r;
        r.canvas = c;
        r.version = c->transform().version();
        r.settings = {c, settings_of(*c)};
        r.key_begin = static_cast<uint32_t>(keys_.size());
        append_sibling_path(c->transform(), keys_);
        r.key_end = static_cast<uint32_t>(keys_.size());
        roots_.push_back(r);
    }
    if (roots_.empty()) return;
    order_roots();
    const Input& in = input(roots_.front().canvas->game_object().engine());
    screen_width_ = in.screen_width();
    screen_height_ = in.screen_height();

    Builder builder{*this};
    for (const RootRecord& r : roots_)
        builder.visit(r.canvas->transform(), UiLayout::canvas_frame(*r.canvas), r.canvas->sort_order, {},
                      true);

    // Stable by sort order: nested canvases that override sorting move their graphics there.
    auto by_sort = [](const UiDrawItem& a, const UiDrawItem& b) { return a.sort_order < b.sort_order; };
    if (std::is_sorted(list_.begin(), list_.end(), by_sort)) return;
    std::vector<int>& orders = key_scratch_;
    orders.clear();
    for (const UiDrawItem& item : list_)
        orders.push_back(item.sort_order);
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    sort_scratch_.clear();
    for (int order : orders)
        for (const UiDrawItem& item : list_)
            if (item.sort_order == order) sort_scratch_.push_back(item);
    std::swap(list_, sort_scratch_);
}

void EventSystem::order_roots() const {
    if (roots_.size() < 2) return;
    // Root objects keep their creation order, so places found before stay valid while every root
    // canvas is where it was (same transform version).
    bool known = true;
    for (RootRecord& r : roots_) {
        auto it = std::find_if(previous_roots_.begin(), previous_roots_.end(), [&](const RootRecord& p) {
            return p.canvas == r.canvas && p.version == r.version;
        });
        if (it == previous_roots_.end()) {
            known = false;
            break;
        }
        r.top_index = it->top_index;
    }
    if (!known) {
        int index = 0;
        for (GameObject* go : roots_.front().canvas->game_object().engine().objects()) {
            if (go->transform().parent()) continue;
            for (RootRecord& r : roots_)
                if (&top_of(r.canvas->transform()) == &go->transform()) r.top_index = index;
            ++index;
        }
    }
    std::sort(roots_.begin(), roots_.end(), [this](const RootRecord& a, const RootRecord& b) {
        if (a.canvas->sort_order != b.canvas->sort_order) return a.canvas->sort_order < b.canvas->sort_order;
        if (a.top_index != b.top_index) return a.top_index < b.top_index;
        return std::lexicographical_compare(keys_.begin() + a.key_begin, keys_.begin() + a.key_end,
                                            keys_.begin() + b.key_begin, keys_.begin() + b.key_end);
    });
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
    GameObject* hit = raycast(position);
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
        GameObject* under = find_pointer_handler(raycast(position), PointerEventKind::Click);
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
    // By index over the components there now: a handler may add more (they are not freed before the
    // end of the frame), and the kept draw list notices whatever a handler changes on screen.
    const size_t count = target->components().size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = target->components()[i].get();
        if (!c->alive() || !c->is_active_and_enabled()) continue;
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
