#pragma once
// SliderLines: the fill bar of the zoom slider.
//
//   creation      myScript
//   every frame   its own image's fill := the value of the slider on its parent object / 10
//                 (the slider runs 0..10); nothing without an image or a parent slider

#include "engine/scene/component.hpp"

class SliderLines : public tf::Component {
    TF_COMPONENT(SliderLines, tf::Component)
public:
    void awake() override;
    void update() override;

    static tf::Ref<SliderLines> myScript;
};
