#pragma once
// ShowZoomValue: the scope's magnification label beside the zoom slider.
//
//   creation      myScript
//   every frame   its own text := "x " + (ZoomValue + 1) x slider value / 10, rounded to one
//                 decimal (halves to even) and written in the shortest form: "x 2.5", "x 3"

#include <string>

#include "engine/scene/component.hpp"

namespace tf {
class Slider;
}

class ShowZoomValue : public tf::Component {
    TF_COMPONENT(ShowZoomValue, tf::Component)
public:
    void awake() override;
    void update() override;

    /// The label for a base step `zoom_value` and a slider at `slider_value`.
    static std::string label(float zoom_value, float slider_value);

    static tf::Ref<ShowZoomValue> myScript;

    tf::Ref<tf::Slider> Slider;
    float ZoomValue = 0; ///< base magnification step (scene value)
};
