#pragma once
// AutoMoveRotate: holds its newest instance in myScript (set in awake); it has no behaviour of its own.

#include "engine/scene/component.hpp"

class AutoMoveRotate : public tf::Component {
    TF_COMPONENT(AutoMoveRotate, tf::Component)
public:
    void awake() override;

    static tf::Ref<AutoMoveRotate> myScript;
};
