/*
 * Keeps an on/off state and mirrors it onto the graphic's enabled flag; a click goes through the
 * same setter as code does.
 */
#include "engine/ui/toggle.hpp"

#include "engine/ui/graphic.hpp"

namespace tf {

TF_REGISTER(Toggle) {
    r.property("is_on", &Toggle::is_on, &Toggle::set_is_on);
    r.op("set_is_on", &Toggle::set_is_on);
    r.field("graphic", &Toggle::graphic);
}

bool Toggle::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::handles(kind);
}

// Brings the graphic in line with the starting state, which set_is_on would not do for an
// unchanged value.
void Toggle::awake() {
    Selectable::awake();
    show_state();
}

void Toggle::set_is_on(bool on) {
    if (on == is_on_) return;
    is_on_ = on;
    show_state();
    on_value_changed.invoke(describe() + ": on_value_changed", on);
}

void Toggle::set_is_on_without_notify(bool on) {
    is_on_ = on;
    show_state();
}

void Toggle::pointer_click(const PointerEventData&) {
    set_is_on(!is_on_);
}

void Toggle::show_state() {
    if (Graphic* g = graphic.get()) g->set_enabled(is_on_);
}

} // namespace tf
