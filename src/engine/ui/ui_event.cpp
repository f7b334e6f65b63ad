/*
 * Carries out one binding: finds the operation by name on the target's class, converts the
 * argument and makes the call through the engine's guarded wrapper. A lookup or conversion that
 * fails ends the call with a message.
 */
#include "engine/ui/ui_event.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {

void invoke_bound_call(const BoundCall& call, const Arg& value, const std::string& what) {
    Component* target = call.target.get();
    if (!target) {
        log_warn("{}: the target of {} is gone; the call is skipped", what, call.operation);
        return;
    }
    const Operation* op = target->class_info().find_operation(call.operation);
    if (!op) {
        report_bad_data(what, target->class_info().name + " has no operation " + call.operation);
        return;
    }
    // An empty argument means that none was fixed, so the event's value is used; a fixed one wins
    // even when the event carries a value.
    const Arg& given = std::holds_alternative<std::monostate>(call.argument) ? value : call.argument;
    std::optional<Arg> arg = convert_arg(given, op->arg);
    if (!arg) {
        report_bad_data(what, "argument \"" + arg_to_text(given) + "\" does not fit " +
                                  target->class_info().name + "." + call.operation + "(" +
                                  arg_kind_name(op->arg) + ")");
        return;
    }
    Engine::current().guarded("UI event", target, [&] {
        OpResult r = op->call(target, *arg);
        if (r.routine) target->start_coroutine(std::move(*r.routine));
    });
}

} // namespace tf
