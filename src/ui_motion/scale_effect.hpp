#pragma once
// ScaleEffect: an endless swing or pulse of its object.
//
//   Is_Rotate   swing: rotation to 60 degrees about y over 2 s, linear, ping-pong
//   Is_Scale    pulse (when not swinging): local scale to (_val, _val, _val) over _time s,
//               ease-out sine, ping-pong
//
// The tween is requested every frame with the same arguments; the tween package drops a request
// identical to one already running, so one ping-pong tween runs on for as long as the object lives.

#include "engine/scene/component.hpp"

class ScaleEffect : public tf::Component {
    TF_COMPONENT(ScaleEffect, tf::Component)
public:
    void update() override;

    bool Is_Rotate = false;
    bool Is_Scale = false;
    float _val = 0;  ///< target scale on each axis
    float _time = 0; ///< seconds of one scale leg
};
