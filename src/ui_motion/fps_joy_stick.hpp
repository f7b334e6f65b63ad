#pragma once
// FPSJoyStick: holds its newest instance in myScript (set in awake); it has no behaviour of its own.

#include "engine/scene/component.hpp"

class FPSJoyStick : public tf::Component {
    TF_COMPONENT(FPSJoyStick, tf::Component)
public:
    void awake() override;

    static tf::Ref<FPSJoyStick> myScript;
};
