/*
 * Registers the drawing settings as fields, exposes the sprite by name through a getter, and
 * derives its world size from its pixels.
 */
#include "engine/render/sprite_renderer.hpp"

namespace tf {

TF_REGISTER(SpriteRenderer) {
    r.field("color", &SpriteRenderer::color);
    r.field("flip_x", &SpriteRenderer::flip_x);
    r.field("flip_y", &SpriteRenderer::flip_y);
    r.field("pixels_per_unit", &SpriteRenderer::pixels_per_unit);
    r.field("sorting_order", &SpriteRenderer::sorting_order);
    r.getter("sprite",
             [](const SpriteRenderer& s) { return s.sprite ? s.sprite->name : std::string("null"); });
}

Vector2 SpriteRenderer::world_size() const {
    // Also guards the division; 200 x 50 pixels at 100 per unit give 2 x 0.5.
    if (!sprite || pixels_per_unit <= 0) return {};
    return {sprite->width / pixels_per_unit, sprite->height / pixels_per_unit};
}

} // namespace tf
