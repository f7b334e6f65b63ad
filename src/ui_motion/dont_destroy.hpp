#pragma once
// DontDestroy: marks its object to survive scene changes (in awake).

#include "engine/scene/component.hpp"

class DontDestroy : public tf::Component {
    TF_COMPONENT(DontDestroy, tf::Component)
public:
    void awake() override;
};
