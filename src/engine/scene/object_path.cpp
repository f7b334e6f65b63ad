/*
 * Translates between objects and the slash-separated paths that name them. component_by_path
 * builds on object_by_path, which picks a root by name and lets its Transform find the rest.
 */
#include "engine/scene/object_path.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace tf {

// The "null" written here is what the Ref codec reads back as an unset reference.
std::string object_path_text(const GameObject* go) {
    return go ? go->transform().path() : "null";
}

const GameObject* object_of(const Component* c) {
    return c ? &c->game_object() : nullptr;
}

GameObject* object_by_path(std::string_view path) {
    Engine* e = Engine::current_or_null();
    if (!e) return nullptr;
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view root_name = path.substr(0, slash);
    // "Canvas/Panel/Text" splits into root "Canvas" and rest "Panel/Text"; a name without a slash
    // leaves rest empty.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots of the active scene first, then the survivors; active objects before inactive ones.
    GameObject* fallback = nullptr;
    for (GameObject* go : e->objects()) {
        if (go->transform().parent() || go->destroy_pending() || go->name() != root_name) continue;
        Transform* t = go->transform().find(rest);
        // Roots may share a name, so a root that lacks the rest of the path does not end the
        // search.
        if (!t) continue;
        if (go->scene() == &e->scenes().active_scene() && t->game_object().active_in_hierarchy())
            return &t->game_object();
        // Only a match that is active and in the active scene returns at once; otherwise the first
        // match met, in the order of objects(), is kept.
        if (!fallback) fallback = &t->game_object();
    }
    return fallback;
}

Component* component_by_path(std::string_view path, const ClassInfo& type) {
    GameObject* go = object_by_path(path);
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (c->class_info().is_a(type)) return c.get();
    return nullptr;
}

} // namespace tf
