/*
 * Keeps a scene object's activity, scene, tag and layer consistent, and delivers messages to its
 * components. Changes of activity or parent end in refresh_activity, which works out the effective
 * state from the parent down and has the engine refresh the components. Creation, attachment,
 * destruction and tag lookup are handed to the Engine. Because callbacks may change the object
 * while it is being walked, the loops that run them go over snapshots.
 */
#include "engine/scene/game_object.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace tf {

// engine_ is a reference, so the engine has to outlive its objects.
GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Members are destroyed in reverse order of declaration: components_ goes before transform_, and
// the Object base, whose destructor marks the life token dead, goes last.
GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, Transform* parent) {
    return Engine::current().create_object(std::move(name), parent);
}

void GameObject::set_layer(int layer) {
    // An out-of-range layer is reported and the old one kept.
    if (layer < 0 || layer > 31) {
        report_bad_data(name_, "layer must be 0..31, got " + std::to_string(layer));
        return;
    }
    layer_ = layer;
    // The transform's watcher, if it has one, hears of a new layer through the same call as a
    // transform change.
    if (TransformWatcher* w = transform_.watcher()) w->transform_changed();
}

void GameObject::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    refresh_activity();
}

void GameObject::refresh_activity() {
    // The parent's effective flag already sums up all its ancestors, so looking one level up is
    // enough. That holds because a parent updates its own flag before its children are visited. A
    // root counts as having an active parent.
    bool parent_active = !transform_.parent() || transform_.parent()->game_object().active_in_hierarchy_;
    // With active_self_ true under an inactive parent, now is false; when the parent comes back
    // the child becomes active again without its own flag having been touched.
    bool now = active_self_ && parent_active && !destroy_pending_;
    if (now != active_in_hierarchy_) {
        active_in_hierarchy_ = now;
        // Routines are stopped before the components are told, so the flag is already false and
        // the old routines are stopped when their callbacks run.
        if (!now) engine_.stop_routines_of(*this);
        // Components may add or remove components in their callbacks: walk a snapshot.
        std::vector<Component*> snapshot;
        snapshot.reserve(components_.size());
        for (auto& c : components_)
            snapshot.push_back(c.get());
        for (Component* c : snapshot)
            if (c->alive()) engine_.refresh_component(*c);
    }
    // Children are visited even when this object's state did not change. The list is copied
    // because callbacks further down may reparent or add objects.
    std::vector<Transform*> children = transform_.children();
    for (Transform* c : children)
        c->game_object().refresh_activity();
}

void GameObject::on_parent_changed() {
    if (Transform* p = transform_.parent()) {
        // The whole subtree takes over the new parent's scene before refresh_activity runs
        // callbacks. An object detached to become a root keeps the scene it had.
        Scene* s = p->game_object().scene_;
        std::vector<GameObject*> subtree{this};
        // The list grows while it is walked, level by level; an index is used because push_back
        // may invalidate iterators.
        for (size_t i = 0; i < subtree.size(); ++i) {
            subtree[i]->scene_ = s;
            for (Transform* c : subtree[i]->transform_.children())
                subtree.push_back(&c->game_object());
        }
    }
    refresh_activity();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    engine_.attach_component(*this, std::move(c));
}

Component* GameObject::add_component(std::string_view class_name) {
    const ClassInfo* info = ClassRegistry::find(class_name);
    // A class that is registered without a create function is reported like an unknown one.
    if (!info || !info->create) {
        report_bad_data(name_, "no component class named " + std::string(class_name));
        return nullptr;
    }
    return info->create(*this);
}

Component* GameObject::get_component(std::string_view class_name) const {
    const ClassInfo* info = ClassRegistry::find(class_name);
    if (!info) return nullptr;
    for (auto& c : components_)
        if (!c->destroying_ && c->class_info().is_a(*info)) return c.get();
    return nullptr;
}

void GameObject::send_message(std::string_view op, const Arg& arg, SendMessageOptions options) {
    bool received = false;
    // An inactive object leaves received false, so RequireReceiver logs an error for it too.
    if (active_in_hierarchy_) {
        std::vector<Component*> snapshot;
        for (auto& c : components_)
            snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            if (!c->alive() || c->destroying_) continue;
            const Operation* o = c->class_info().find_operation(op);
            if (!o) continue;
            // Set before the argument is converted: a component with the operation counts as a
            // receiver even if the argument does not fit, and only the bad argument is reported.
            received = true;
            // Converted separately for each receiver, as two classes may register the same
            // operation name with different argument kinds.
            auto converted = convert_arg(arg, o->arg);
            if (!converted) {
                report_bad_data(c->class_info().name + "." + std::string(op),
                                std::string("message argument must be ") + arg_kind_name(o->arg));
                continue;
            }
            engine_.guarded("message", c, [&] {
                OpResult r = o->call(c, *converted);
                // An operation that hands back a routine has it started on the component that
                // received the message.
                if (r.routine) c->start_coroutine(std::move(*r.routine));
            });
        }
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        log_error("SendMessage {} on {} has no receiver", op, name_);
}

std::vector<GameObject*> active_objects() {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::current().objects())
        if (go->active_in_hierarchy() && !go->destroy_pending()) out.push_back(go);
    return out;
}

GameObject* GameObject::find(std::string_view name_or_path) {
    // A slash selects lookup by path from a root, so "/Door" finds only a root while "Door"
    // matches an active object at any depth.
    if (name_or_path.find('/') != std::string_view::npos) {
        GameObject* go = object_by_path(name_or_path);
        return go && go->active_in_hierarchy() ? go : nullptr;
    }
    for (GameObject* go : active_objects())
        if (go->name() == name_or_path) return go;
    return nullptr;
}

void GameObject::set_tag(std::string t) {
    // retag gets the old tag as an argument because tag_ already holds the new one by then.
    std::string old = std::exchange(tag_, std::move(t));
    engine_.retag(*this, old);
}

GameObject* GameObject::find_with_tag(std::string_view tag) {
    // The default tag is looked up by scanning the active objects; other tags go through the
    // engine's tagged().
    if (tag == "Untagged") {
        for (GameObject* go : active_objects())
            if (go->tag() == tag) return go;
        return nullptr;
    }
    for (GameObject* go : Engine::current().tagged(tag))
        if (go->active_in_hierarchy() && !go->destroy_pending()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::find_game_objects_with_tag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (tag == "Untagged") {
        for (GameObject* go : active_objects())
            if (go->tag() == tag) out.push_back(go);
        return out;
    }
    for (GameObject* go : Engine::current().tagged(tag))
        if (go->active_in_hierarchy() && !go->destroy_pending()) out.push_back(go);
    return out;
}

void GameObject::destroy(GameObject& go, float delay) {
    // Uses the object's own engine, not Engine::current().
    go.engine_.destroy(go, delay);
}
void GameObject::destroy(Component& c, float delay) {
    c.game_object().engine_.destroy(c, delay);
}
void GameObject::dont_destroy_on_load(GameObject& go) {
    go.engine_.dont_destroy_on_load(go);
}

} // namespace tf
