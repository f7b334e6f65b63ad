/*
 * Reaches components and static fields through the class registry, using only their names.
 * call_live passes the result of find_live to call_by_name, which looks up the operation, fits the
 * argument to it, runs it guarded and starts the routine it may return. A failed lookup ends in
 * null, false or the caller's fallback.
 */
#include "state/named_calls.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace game {

// Unlike find_live, this also returns a disabled component or one on an inactive object.
tf::Component* component_named(const tf::GameObject& go, std::string_view class_name) {
    const tf::ClassInfo* info = tf::ClassRegistry::find(class_name);
    if (!info) return nullptr;
    for (const auto& c : go.components())
        if (c->class_info().is_a(*info)) return c.get();
    return nullptr;
}

tf::Component* find_live(std::string_view class_name) {
    const tf::ClassInfo* info = tf::ClassRegistry::find(class_name);
    if (!info) return nullptr;
    for (tf::GameObject* go : tf::Engine::current().objects()) {
        // An object marked for destruction can still be in the list and must not be handed out.
        if (go->destroy_pending() || !go->active_in_hierarchy()) continue;
        for (const auto& c : go->components())
            if (c->is_active_and_enabled() && c->class_info().is_a(*info)) return c.get();
    }
    return nullptr;
}

bool call_by_name(tf::Component* target, std::string_view op, const tf::Arg& arg) {
    // Accepting null lets call_live pass on the result of find_live untested.
    if (!target) return false;
    const tf::Operation* o = target->class_info().find_operation(op);
    if (!o) return false;
    // The argument is converted to the kind the operation declares. A misfit is logged, unlike a
    // missing operation, which is an expected case.
    std::optional<tf::Arg> a = tf::convert_arg(arg, o->arg);
    if (!a) {
        tf::log_error("{}.{}: argument {} does not fit", target->class_info().name, op, tf::arg_to_text(arg));
        return false;
    }
    // Filled inside the guarded call; if the operation throws, no routine is left here to start.
    tf::OpResult r;
    tf::Engine::current().guarded("call", target, [&] { r = o->call(target, *a); });
    if (r.routine) target->start_coroutine(std::move(*r.routine));
    return true;
}

bool call_live(std::string_view class_name, std::string_view op, const tf::Arg& arg) {
    return call_by_name(find_live(class_name), op, arg);
}

} // namespace game

namespace game {

bool static_flag(std::string_view class_name, std::string_view field, bool fallback) {
    const tf::ClassInfo* info = tf::ClassRegistry::find(class_name);
    const tf::Field* f = info ? info->find_field(field) : nullptr;
    // An instance field is refused because the read below passes no object.
    if (!f || !f->is_static) return fallback;
    // The field is compared as text; a field that exists but reads as anything else gives false,
    // not the fallback.
    return f->get(nullptr) == "true";
}

bool set_static(std::string_view class_name, std::string_view field, std::string_view value) {
    const tf::ClassInfo* info = tf::ClassRegistry::find(class_name);
    const tf::Field* f = info ? info->find_field(field) : nullptr;
    return f && f->is_static && f->writable && f->set(nullptr, value);
}

} // namespace game
