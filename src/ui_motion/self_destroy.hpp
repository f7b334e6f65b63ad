#pragma once
// SelfDestroy: its object is destroyed m_time seconds (game time) after the component starts.
//
//   m_time   seconds, 1 by default

#include "engine/scene/component.hpp"

class SelfDestroy : public tf::Component {
    TF_COMPONENT(SelfDestroy, tf::Component)
public:
    void start() override;

    float m_time = 1;
};
