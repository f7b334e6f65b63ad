#pragma once
// Selectable: the base of the controls a player presses (Button, Toggle, Slider, Dropdown).
//
//   interactable     false: the control ignores presses, clicks and drags (it still covers what is
//                    behind it); is_interactable() also asks every CanvasGroup above
//   transition       ColorTint (default): current_tint() is the colour block's colour for the state
//                    (normal, highlighted under the pointer, pressed, disabled) that the renderer
//                    multiplies into target_graphic; None: always white
//   target_graphic   the graphic the tint applies to (the Graphic on the same object by default)
//   pointer events   Enter / Exit / Down / Up for every selectable; subclasses add Click or Drag and
//                    override pointer_down / pointer_up / pointer_click / pointer_drag, which run
//                    only while the control is interactable
//   nav_up .. nav_right  explicit neighbours for keyboard and gamepad focus; unset (the default),
//                    the event system picks the nearest control in that direction

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/pointer_event.hpp"

namespace tf {

class Graphic;

enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressed{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color disabled{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float color_multiplier = 1;
};

class Selectable : public Component, public PointerHandler {
    TF_COMPONENT(Selectable, Component)
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> target_graphic;
    Ref<Selectable> nav_up, nav_down, nav_left, nav_right;

    /// The own flag and every enabled CanvasGroup above allow interaction.
    bool is_interactable() const;
    bool is_pressed() const { return pressed_; }
    bool is_highlighted() const { return hovered_; }
    Color current_tint() const;

    bool handles(PointerEventKind kind) const override;
    void on_pointer_event(PointerEventKind kind, const PointerEventData& data) override;

    void awake() override;
    void on_disable() override;

protected:
    virtual void pointer_down(const PointerEventData&) {}
    virtual void pointer_up(const PointerEventData&) {}
    virtual void pointer_click(const PointerEventData&) {}
    virtual void pointer_drag(const PointerEventData&) {}
    /// "Class on path", for reports.
    std::string describe() const;

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

} // namespace tf
