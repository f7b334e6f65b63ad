#pragma once
// TextSizer: font sizes that follow the screen width.
//
//   TextValue   the screen width in pixels, taken in awake
//   Value       divisor of the width
//   Texts       at start each gets the font size TextValue / Value (whole numbers, truncated
//               toward zero); a Value of 0 gives 0

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class TextSizer : public tf::Component {
    TF_COMPONENT(TextSizer, tf::Component)
public:
    void awake() override;
    void start() override;

    std::vector<tf::Ref<tf::Text>> Texts;
    int TextValue = 0;
    int Value = 0;
};
