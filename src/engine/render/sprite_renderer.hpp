#pragma once
// SpriteRenderer: a 2D picture drawn in the world at its object's pose, facing its forward axis.
//
//   sprite          the picture (null: nothing is drawn)
//   color           tint, white by default; its alpha fades the picture
//   flip_x, flip_y  mirror the picture about its pivot
//   pixels_per_unit sprite pixels per world unit (100 by default)
//   sorting_order   among sprites, higher draws later (on top); 0 by default
//
// Scene side only: the data a renderer reads; headless runs draw nothing.

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/sprite.hpp"

namespace tf {

class SpriteRenderer : public Component {
    TF_COMPONENT(SpriteRenderer, Component)
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flip_x = false;
    bool flip_y = false;
    float pixels_per_unit = 100;
    int sorting_order = 0;

    /// The picture's size in world units before the object's scale; zero without a sprite.
    Vector2 world_size() const;
};

} // namespace tf
