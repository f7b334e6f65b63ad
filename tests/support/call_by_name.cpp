/*
 * Finds an operation by name, converts its argument, runs it through the engine's guard and starts
 * any coroutine it returns; false means nothing was called.
 */
#include "support/call_by_name.hpp"

#include "engine/scene/engine.hpp"

namespace tf::test {

bool call_by_name(Component* target, std::string_view op, const Arg& arg) {
    if (!target) return false;
    const Operation* o = target->class_info().find_operation(op);
    if (!o) return false;
    std::optional<Arg> a = convert_arg(arg, o->arg);
    if (!a) return false;
    OpResult r;
    Engine::current().guarded("call", target, [&] { r = o->call(target, *a); });
    if (r.routine) target->start_coroutine(std::move(*r.routine));
    return true;
}

} // namespace tf::test
