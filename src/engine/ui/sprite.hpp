#pragma once
// Sprite: a picture the UI draws, the whole of a texture or a part of it.
//
//   name, width, height   the picture's name and size in pixels
//   pivot                 0..1 within the picture (default the centre)
//   border                left, bottom, right, top margins in pixels kept unstretched by sliced images
//   texture               the pixels, filled in by the renderer's loader; null in headless runs
//   texture_offset        lower-left corner of the picture within the texture, in pixels (origin
//                         bottom left); the picture covers width x height pixels from there
//
// Images hold sprites by shared handle (SpriteRef); two handles show the same picture when they
// point at the same sprite.

#include <memory>
#include <string>

#include "engine/core/vector.hpp"

namespace tf {

class Texture;

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{};
    std::shared_ptr<Texture> texture;
    Vector2 texture_offset{};
};

using SpriteRef = std::shared_ptr<const Sprite>;

/// A sprite of the given name and pixel size, without pixels.
inline SpriteRef make_sprite(std::string name, int width, int height) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = width;
    s->height = height;
    return s;
}

} // namespace tf
