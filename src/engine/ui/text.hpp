#pragma once
// Text: a UI label.
//
//   text, font (a font family name; "" is the game's default font), font_size (14)
//   color                dark grey (0.196, 0.196, 0.196) by default
//   alignment            where the text sits in its rectangle, nine anchors (UpperLeft default)
//   outline              an outline of outline_color (half-transparent black) offset by
//                        outline_distance (1, -1) pixels
//   best_fit             shrink or grow between best_fit_min_size and best_fit_max_size to fit
//   line_spacing         1 = the font's own
//
// Drawing is the renderer's; here it is the data the game writes and scripts read.

#include <string>

#include "engine/core/vector.hpp"
#include "engine/ui/graphic.hpp"

namespace tf {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
    TF_COMPONENT(Text, Graphic)
public:
    Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

    std::string text;
    std::string font;
    int font_size = 14;
    float line_spacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool outline = false;
    Color outline_color{0, 0, 0, 0.5f};
    Vector2 outline_distance{1, -1};
    bool best_fit = false;
    int best_fit_min_size = 10;
    int best_fit_max_size = 40;
};

} // namespace tf
