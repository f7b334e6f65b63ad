#pragma once
// Button: runs on_click when it is clicked (pressed and released on it) while interactable.
//
//   on_click   bound calls (target, operation, fixed argument) and code listeners
//   press()    clicks it from code, under the same conditions as a pointer click

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace tf {

class Button : public Selectable {
    TF_COMPONENT(Button, Selectable)
public:
    UiEvent<> on_click;

    /// Runs on_click when the button is active, enabled and interactable.
    void press();

    bool handles(PointerEventKind kind) const override;

protected:
    void pointer_click(const PointerEventData&) override { press(); }
};

} // namespace tf
