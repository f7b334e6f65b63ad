/*
 * Keeps an image's settings and guards the fill amount, which outside code can change only through
 * a checking setter. Sizing to the sprite goes through the rectangle inherited from Graphic.
 */
#include "engine/ui/image.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

// Names are listed in the order of the enumerators, so keep both lists in step.
TF_ENUM_NAMES(tf::ImageType, "Simple", "Sliced", "Tiled", "Filled");
TF_ENUM_NAMES(tf::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

namespace tf {

TF_REGISTER(Image) {
    r.field("type", &Image::type);
    r.field("fill_method", &Image::fill_method);
    r.field("fill_origin", &Image::fill_origin);
    r.field("fill_clockwise", &Image::fill_clockwise);
    r.field("preserve_aspect", &Image::preserve_aspect);
    r.getter("fill_amount", [](const Image& i) { return i.fill_amount(); });
    r.getter("sprite", [](const Image& i) { return i.sprite ? i.sprite->name : std::string("null"); });
    r.op("set_fill_amount", &Image::set_fill_amount);
}

void Image::set_fill_amount(float amount) {
    // Tested before the clamp, because NaN fails every ordered comparison. Finite input is
    // clamped: 1.5 is stored as 1.
    if (!std::isfinite(amount)) {
        report_bad_data("Image on " + transform().path(), "fill amount is not a number");
        return;
    }
    fill_amount_ = mathf::clamp01(amount);
}

void Image::set_native_size() {
    // Without a sprite there is no pixel size, so the rectangle stays as it is.
    if (!sprite) return;
    rect_transform().set_size({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

} // namespace tf
