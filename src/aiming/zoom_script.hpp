#pragma once
// ZoomScript: the sniper scope's vertical zoom strip. While armed it follows the primary pointer's
// height and turns the knob's height into the zoom amount the aiming camera takes off its zoomed
// field of view.
//
//   creation          myScript
//   start             multi-touch on; Height_Total := Height_Max - Height_Min
//   every frame       while Touch_Enable, with the pointer at viewport height y inside
//                     Height_Min..Height_Max: ZoomValue := trunc((knob y - Height_Min) /
//                     Height_Total x Height_Max x 20) (the knob's place of the previous frame),
//                     CameraController.ExtraZoom, then the knob to (x, y, 10); a release disarms
//
// With the strip at 0.2..0.8 the knob at the top gives 16, at the bottom 0. A strip without height
// (equal limits) is bad data: the zoom amount stays as it is.

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

class ZoomScript : public tf::Component {
    TF_COMPONENT(ZoomScript, tf::Component)
public:
    void awake() override;
    void start() override;
    void update() override;

    static tf::Ref<ZoomScript> myScript;

    tf::Ref<tf::GameObject> SliderObj; ///< the knob; its world y is a viewport height
    float Height_Min = 0;
    float Height_Max = 0;
    float Height_Total = 0;
    bool Touch_Enable = false;
    tf::Vector2 Pos_Touch;
    int ZoomValue = 0;

private:
    bool complained_ = false;
};
