#pragma once
// Image: a sprite (or a plain coloured rectangle) on a canvas.
//
//   sprite            the picture (null: a plain rectangle of `color`)
//   type              Simple (stretched), Sliced (borders kept), Tiled, Filled (partly drawn)
//   fill_method       for Filled: Horizontal, Vertical, Radial90, Radial180, Radial360, from
//                     fill_origin (0 = left / bottom / first corner), fill_clockwise for radial fills
//   fill_amount       0..1, clamped (1 by default): the part of a Filled image that shows
//   preserve_aspect   Simple and Filled images keep the sprite's aspect inside the rectangle
//   set_native_size   sizes the rectangle to the sprite's pixels

#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite.hpp"

namespace tf {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    TF_COMPONENT(Image, Graphic)
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    int fill_origin = 0;
    bool fill_clockwise = true;
    bool preserve_aspect = false;

    float fill_amount() const { return fill_amount_; }
    /// Clamped to 0..1; a non-finite value is bad data and leaves the amount as it was.
    void set_fill_amount(float amount);
    void set_native_size();

private:
    float fill_amount_ = 1;
};

} // namespace tf
