#pragma once
// neverSleep: at start, game time runs at scale 1 and the screen never dims.

#include "engine/scene/component.hpp"

class neverSleep : public tf::Component {
    TF_COMPONENT(neverSleep, tf::Component)
public:
    void start() override;
};
