#pragma once
// Graphic: the base of everything a canvas draws (Text, Image).
//
//   color            tint (white by default); its alpha fades the graphic
//   raycast_target   true: the graphic catches the pointer (and covers what lies behind it)
//   rect_transform   its rectangle (added when the graphic wakes if the object has none)
//   canvas           the nearest canvas above it, or nullptr
//
// Enabling, disabling or destroying a graphic marks the event system's draw list as changed.

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class Canvas;
class RectTransform;

class Graphic : public Component {
    TF_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycast_target = true;

    RectTransform& rect_transform() const;
    Canvas* canvas() const;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
};

} // namespace tf
