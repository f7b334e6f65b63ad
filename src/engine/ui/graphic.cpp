/*
 * Gives drawn UI components their common lifecycle: waking ensures a rectangle on the object, and
 * later state changes are reported through mark_ui_changed.
 */
#include "engine/ui/graphic.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace tf {

TF_REGISTER(Graphic) {
    r.field("color", &Graphic::color);
    r.field("raycast_target", &Graphic::raycast_target);
}

// Can add a RectTransform to the object although the method is const, so it never returns a
// missing one.
RectTransform& Graphic::rect_transform() const {
    return RectTransform::of(game_object());
}

Canvas* Graphic::canvas() const {
    return game_object().get_component_in_parent<Canvas>();
}

void Graphic::awake() {
    RectTransform::of(game_object());
}

void Graphic::on_enable() {
    mark_ui_changed(*this);
}

void Graphic::on_disable() {
    mark_ui_changed(*this);
}

void Graphic::on_destroy() {
    mark_ui_changed(*this);
}

} // namespace tf
