/*
 * Turns pointer events into hover and press state, and from that state picks the control's tint.
 * on_pointer_event updates the flags and forwards to the virtual pointer methods, where subclasses
 * put their behaviour. Interactability is worked out on each query from the own flag and the
 * groups above, so it can change in the middle of a press.
 */
#include "engine/ui/selectable.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

TF_ENUM_NAMES(tf::Transition, "None", "ColorTint");

namespace tf {

TF_REGISTER(Selectable) {
    r.field("interactable", &Selectable::interactable);
    r.field("transition", &Selectable::transition);
    r.field("target_graphic", &Selectable::target_graphic);
    r.field("nav_up", &Selectable::nav_up);
    r.field("nav_down", &Selectable::nav_down);
    r.field("nav_left", &Selectable::nav_left);
    r.field("nav_right", &Selectable::nav_right);
    r.getter("is_interactable", [](const Selectable& s) { return s.is_interactable(); });
}

bool Selectable::is_interactable() const {
    return interactable && groups_allow_interaction(game_object());
}

Color Selectable::current_tint() const {
    if (transition == Transition::None) return Color::white();
    // The first match wins: disabled hides pressed, and pressed hides highlighted.
    Color c = !is_interactable() ? colors.disabled
              : pressed_         ? colors.pressed
              : hovered_         ? colors.highlighted
                                 : colors.normal;
    return c * colors.color_multiplier;
}

// A subclass that wants Click or Drag must widen this test, although on_pointer_event already
// forwards both.
bool Selectable::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Enter || kind == PointerEventKind::Exit ||
           kind == PointerEventKind::Down || kind == PointerEventKind::Up;
}

void Selectable::on_pointer_event(PointerEventKind kind, const PointerEventData& data) {
    switch (kind) {
    case PointerEventKind::Enter:
        // Tracked even while the control is not interactable, so the highlight is right as soon as
        // it becomes interactable again.
        hovered_ = true;
        break;
    case PointerEventKind::Exit:
        hovered_ = false;
        break;
    case PointerEventKind::Down:
        if (!is_interactable()) return;
        pressed_ = true;
        pointer_down(data);
        break;
    case PointerEventKind::Up:
        // Tests pressed_ rather than interactability: a control switched off during a press still
        // clears the flag and gets pointer_up, while an Up whose Down was refused is ignored.
        if (!pressed_) return;
        pressed_ = false;
        pointer_up(data);
        break;
    case PointerEventKind::Click:
        if (is_interactable()) pointer_click(data);
        break;
    case PointerEventKind::Drag:
        if (is_interactable()) pointer_drag(data);
        break;
    }
}

void Selectable::awake() {
    RectTransform::of(game_object());
    // A target that is already set is kept.
    if (!target_graphic) target_graphic = game_object().get_component<Graphic>();
}

// Forgets the press without calling pointer_up; an Up that arrives later is then ignored.
void Selectable::on_disable() {
    hovered_ = false;
    pressed_ = false;
}

std::string Selectable::describe() const {
    return class_info().name + " on " + transform().path();
}

} // namespace tf
