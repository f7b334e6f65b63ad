/*
 * Pointer clicks and the registered press operation both end in press(), which does nothing unless
 * the button is usable.
 */
#include "engine/ui/button.hpp"

namespace tf {

TF_REGISTER(Button) {
    r.op("press", &Button::press);
}

bool Button::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::handles(kind);
}

void Button::press() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    on_click.invoke(describe() + ": on_click");
}

} // namespace tf
