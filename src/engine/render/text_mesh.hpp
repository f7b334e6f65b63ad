#pragma once
// TextMesh: a text placed in the 3D world at its object's pose (signs, floating labels).
//
//   text            what is shown; "\n" breaks lines
//   font            a font family name; "" is the game's default font
//   font_size       pixels of the glyph texture (0 = the font's default size)
//   character_size  world units per font pixel, scaled by the object (0.1 by default)
//   anchor          which point of the text block sits at the object's position (MiddleCenter)
//   alignment       how lines line up within the block (Center)
//   color           white by default
//
// Scene side only: the data a renderer reads to draw the text; headless runs draw nothing.

#include <string>

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

namespace tf {

enum class TextLineAlignment { Left, Center, Right };

class TextMesh : public Component {
    TF_COMPONENT(TextMesh, Component)
public:
    std::string text;
    std::string font;
    int font_size = 0;
    float character_size = 0.1f;
    float line_spacing = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextLineAlignment alignment = TextLineAlignment::Center;
    Color color = Color::white();
};

} // namespace tf
