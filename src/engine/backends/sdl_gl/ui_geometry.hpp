#pragma once
// UI geometry: the triangles the renderer draws for canvas images and texts, in screen pixels.
//
//   UiVertex          position (pixels, origin bottom left), texture coordinate, colour
//   ImageShape        what of an Image the shape depends on (type, fill, aspect, sprite size, borders,
//                     the sprite's part of its texture)
//   append_quad       two triangles covering a rectangle
//   append_image      Simple: the rectangle (preserve_aspect: the sprite's aspect fitted and centred);
//                     Sliced: nine parts, borders kept at border x scale pixels (shrunk together when
//                     they do not fit); Tiled: drawn as Simple; Filled: the visible part only:
//                     Horizontal / Vertical from fill_origin (0 left / bottom, 1 right / top), radial
//                     fills as a fan of exact pie wedges clipped to the rectangle
//   text_origin       lower-left corner, in whole pixels, of a text block of a given size aligned in
//                     a rectangle
//
// Radial fills (angles counter-clockwise from +x; clockwise fills run from the range's end down):
//   Radial90    centre at a corner: origin 0 bottom left, 1 top left, 2 top right, 3 bottom right
//   Radial180   centre at an edge's middle: origin 0 bottom, 1 left, 2 top, 3 right
//   Radial360   centre in the middle, starting towards origin 0 bottom, 1 right, 2 top, 3 left

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/vector.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace tf {

struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

struct ImageShape {
    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    int fill_origin = 0;
    bool fill_clockwise = true;
    float fill_amount = 1;
    bool preserve_aspect = false;
    Vector2 sprite_size{};  ///< pixels; zero without a sprite
    Vector4 border{};       ///< sprite pixels: left, bottom, right, top
    Rect uv{0, 0, 1, 1};    ///< the sprite's part of its texture (0..1)
    Vector2 texture_size{}; ///< pixels of the whole texture (for the border coordinates)
};

/// The shape data of an Image and its sprite (the uv part only when the sprite has a texture).
ImageShape image_shape(const Image& image);

void append_quad(std::vector<UiVertex>& out, Rect rect, Rect uv, Color color);
/// `scale`: screen pixels per sprite pixel for sliced borders (the canvas scale factor).
void append_image(std::vector<UiVertex>& out, const ImageShape& shape, Rect rect, Color color,
                  float scale = 1);
/// Where a text block of `size` pixels starts inside `rect` for the alignment, rounded to whole pixels.
Vector2 text_origin(Rect rect, Vector2 size, TextAnchor alignment);

} // namespace tf
