#pragma once
// UI events: what a control calls when it is used.
//
//   BoundCall          a target component, an operation name and an optional fixed argument (the
//                      bindings a scene sets up; reached through name binding)
//   UiEvent<>          a click-like event; UiEvent<float>, UiEvent<int>, UiEvent<bool> carry a value
//   invoke(value)      bound calls first, in order, then the code listeners. A bound call passes
//                      its fixed argument when it has one, otherwise the event's value when the
//                      operation takes an argument (converted to the operation's type), otherwise
//                      nothing. An operation that returns a coroutine starts it on the target.
//   invoke_bound_call  one binding; a missing operation or an argument that does not convert is
//                      bad data (reported, skipped); a destroyed target is skipped with a warning
//
// Lists are copied before a call runs, so handlers may change them.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace tf {

struct BoundCall {
    Ref<Component> target;
    std::string operation;
    Arg argument;
};

/// Runs one binding with the event's value (none for click-like events); `what` names the event
/// in reports.
void invoke_bound_call(const BoundCall& call, const Arg& value, const std::string& what);

template <class... V> class UiEvent {
    static_assert(sizeof...(V) <= 1, "a UI event carries at most one value");

public:
    std::vector<BoundCall> calls;

    void add_call(Component* target, std::string operation, Arg argument = {}) {
        calls.push_back({target, std::move(operation), std::move(argument)});
    }
    void add_listener(std::function<void(V...)> listener) { listeners_.push_back(std::move(listener)); }
    void remove_all_listeners() { listeners_.clear(); }
    size_t listener_count() const { return listeners_.size(); }

    /// `what` names the event in reports (e.g. "Button on Canvas/Play: on_click").
    void invoke(const std::string& what, V... value) const {
        const Arg arg = make_arg(value...);
        const std::vector<BoundCall> bound = calls;
        for (const BoundCall& c : bound)
            invoke_bound_call(c, arg, what);
        const auto listeners = listeners_;
        for (const auto& l : listeners)
            l(value...);
    }

private:
    static Arg make_arg() { return Arg{}; }
    template <class T> static Arg make_arg(T v) { return Arg{v}; }
    std::vector<std::function<void(V...)>> listeners_;
};

} // namespace tf
