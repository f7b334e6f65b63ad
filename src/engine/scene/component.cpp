/*
 * Links a component to its object and to the engine's services: identity and messages are
 * forwarded to the owning object, delayed calls to the engine's invoker and coroutines to its
 * routine scheduler. These calls go through owner_, which is null on construction, so they cannot
 * be used from a component's constructor.
 */
#include "engine/scene/component.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/schedule/invoker.hpp"
#include "engine/schedule/routine_scheduler.hpp"

namespace tf {

Component::~Component() = default;

// Built by hand on the first call, as TF_REGISTER needs a base_type that Component lacks;
// base_info_of hands it out for classes derived directly from it.
const ClassInfo& Component::static_class_info() {
    static const ClassInfo info = [] {
        ClassInfo i;
        i.name = "Component";
        i.is_component = true;
        // Every component's switch, through set_enabled so on_enable / on_disable run.
        Registrar<Component> r(i);
        r.property("enabled", &Component::enabled, &Component::set_enabled);
        return i;
    }();
    return info;
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::compare_tag(std::string_view t) const {
    return owner_->compare_tag(t);
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the refresh, so that the engine finds the new value.
    enabled_ = on;
    owner_->engine().refresh_component(*this);
}

void Component::invoke(std::string_view op, float delay) {
    Engine& e = owner_->engine();
    e.invoker().invoke(*this, op, e.time().time_as_double(), delay);
}

void Component::invoke_repeating(std::string_view op, float delay, float period) {
    Engine& e = owner_->engine();
    e.invoker().invoke_repeating(*this, op, e.time().time_as_double(), delay, period);
}

void Component::cancel_invoke() {
    owner_->engine().invoker().cancel_all(*this);
}
void Component::cancel_invoke(std::string_view op) {
    owner_->engine().invoker().cancel(*this, op);
}
bool Component::is_invoking() const {
    return owner_->engine().invoker().is_invoking(*this);
}
bool Component::is_invoking(std::string_view op) const {
    return owner_->engine().invoker().is_invoking(*this, op);
}

// An id of 0 means not started. The object's activity decides, not enabled(), so a disabled
// component on an active object can still start one.
RoutineId Component::start_coroutine(Routine routine) {
    if (!owner_->active_in_hierarchy() || destroying_) {
        log_warn("coroutine not started: {} is inactive", owner_->name());
        return 0;
    }
    Engine& e = owner_->engine();
    return e.routines().start(this, std::move(routine), "", e.time());
}

RoutineId Component::start_coroutine(std::string_view op, const Arg& arg) {
    // class_info() is virtual, so operations of the derived class are found.
    const Operation* o = class_info().find_operation(op);
    if (!o || !o->returns_routine) {
        report_bad_data(class_info().name + "." + std::string(op), "no coroutine of that name");
        return 0;
    }
    if (!owner_->active_in_hierarchy() || destroying_) {
        log_warn("coroutine {} not started: {} is inactive", op, owner_->name());
        return 0;
    }
    auto converted = convert_arg(arg, o->arg);
    if (!converted) {
        report_bad_data(class_info().name + "." + std::string(op),
                        std::string("argument must be ") + arg_kind_name(o->arg));
        return 0;
    }
    // The operation is called only after name, activity and argument have passed; the Routine it
    // returns is started under the name op, by which stop_coroutine can find it.
    OpResult r = o->call(this, *converted);
    if (!r.routine) return 0;
    Engine& e = owner_->engine();
    return e.routines().start(this, std::move(*r.routine), std::string(op), e.time());
}

// Passes the id alone, so nothing here ties it to this component.
void Component::stop_coroutine(RoutineId id) {
    owner_->engine().routines().stop(id);
}
void Component::stop_coroutine(std::string_view op) {
    owner_->engine().routines().stop_named(this, op);
}
void Component::stop_all_coroutines() {
    owner_->engine().routines().stop_all(this);
}

void Component::send_message(std::string_view op, const Arg& arg, SendMessageOptions options) const {
    owner_->send_message(op, arg, options);
}

} // namespace tf
