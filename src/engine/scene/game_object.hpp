#pragma once
// GameObject: a named node of a scene that carries a Transform and components.
//
//   create        GameObject::create(name, parent) in the active scene
//   identity      name, tag, layer (0..31), scene
//   activity      set_active, active_self, active_in_hierarchy
//   components    add_component<T>, get_component<T>, get_components<T>, in children / parent,
//                 get_component(class name), components()
//   messages      send_message(op, arg, options)
//   finding       find(name or "A/B/C" path), find_with_tag, find_game_objects_with_tag,
//                 find_object_of_type<T> (all: active objects only)
//   lifetime      destroy (end of frame, or after a delay), dont_destroy_on_load

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

namespace tf {

class Engine;
class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    /// A new active object in the active scene, at the origin of its parent.
    static GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int layer);
    Scene* scene() const { return scene_; }
    Engine& engine() const { return engine_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool on);

    /// Adds a component; it wakes at once unless a scene or prefab is being built, in which case
    /// it wakes when the build ends (so fields set by the builder are in place for awake()).
    template <class T, class... A> T* add_component(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    /// Adds a component by registered class name; nullptr when unknown.
    Component* add_component(std::string_view class_name);

    template <class T> T* get_component() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* get_component_in_children(bool include_inactive = false) const;
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    template <class T> T* get_component_in_parent() const;
    /// The first component whose class is (or derives from) the named class.
    Component* get_component(std::string_view class_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls `op` on each component of this object that registers it; logs when none does and
    /// the receiver is required. Inactive objects receive nothing.
    void send_message(std::string_view op, const Arg& arg = {},
                      SendMessageOptions options = SendMessageOptions::RequireReceiver);

    static GameObject* find(std::string_view name_or_path);
    static GameObject* find_with_tag(std::string_view tag);
    static std::vector<GameObject*> find_game_objects_with_tag(std::string_view tag);
    template <class T> static T* find_object_of_type();
    template <class T> static std::vector<T*> find_objects_of_type();

    /// Destroys the object with its children at the end of the frame, or `delay` seconds of game
    /// time later; the component overload removes just that component.
    static void destroy(GameObject& go, float delay = 0);
    static void destroy(Component& c, float delay = 0);
    static void dont_destroy_on_load(GameObject& go);
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    GameObject(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> c);
    void on_parent_changed();
    void refresh_activity();
    std::vector<GameObject*> all_objects_snapshot() const;

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    uint64_t order_ = 0; ///< place in the engine's creation order
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    bool doomed_ = false; ///< gathered by the engine's end-of-frame destroy (marks each object once)
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T> T* Component::get_component() const {
    return owner_->get_component<T>();
}

template <class T> T* GameObject::get_component_in_children(bool include_inactive) const {
    if (include_inactive || active_in_hierarchy_)
        if (T* t = get_component<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->game_object().get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    if (include_inactive || active_in_hierarchy_)
        for (T* t : get_components<T>())
            out.push_back(t);
    for (Transform* c : transform_.children())
        for (T* t : c->game_object().get_components_in_children<T>(include_inactive))
            out.push_back(t);
    return out;
}

template <class T> T* GameObject::get_component_in_parent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->game_object().get_component<T>()) return c;
    return nullptr;
}

std::vector<GameObject*> active_objects();

template <class T> T* GameObject::find_object_of_type() {
    for (GameObject* go : active_objects())
        if (T* t = go->get_component<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::find_objects_of_type() {
    std::vector<T*> out;
    for (GameObject* go : active_objects())
        for (T* t : go->get_components<T>())
            out.push_back(t);
    return out;
}

} // namespace tf
