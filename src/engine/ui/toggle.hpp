#pragma once
// Toggle: an on/off switch; a click flips it.
//
//   is_on / set_is_on          setting it runs on_value_changed(new state) only when it changes
//   set_is_on_without_notify   changes it silently
//   graphic                    shown (enabled) while on, hidden while off

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace tf {

class Toggle : public Selectable {
    TF_COMPONENT(Toggle, Selectable)
public:
    Ref<Graphic> graphic;
    UiEvent<bool> on_value_changed;

    bool is_on() const { return is_on_; }
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on);

    bool handles(PointerEventKind kind) const override;
    void awake() override;

protected:
    void pointer_click(const PointerEventData&) override;

private:
    void show_state();
    bool is_on_ = true;
};

} // namespace tf
