/*
 * Registers the label's own fields by name and gives the nine anchors their names; no layout or
 * drawing happens here.
 */
#include "engine/ui/text.hpp"

// The names stand in the order of the enumerators, UpperLeft first, so a new anchor needs its name
// at the same place.
TF_ENUM_NAMES(tf::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

namespace tf {

TF_REGISTER(Text) {
    r.field("text", &Text::text);
    r.field("font", &Text::font);
    r.field("font_size", &Text::font_size);
    r.field("line_spacing", &Text::line_spacing);
    r.field("alignment", &Text::alignment);
    r.field("outline", &Text::outline);
    r.field("outline_color", &Text::outline_color);
    r.field("outline_distance", &Text::outline_distance);
    r.field("best_fit", &Text::best_fit);
    r.field("best_fit_min_size", &Text::best_fit_min_size);
    r.field("best_fit_max_size", &Text::best_fit_max_size);
}

} // namespace tf
