#pragma once
// FireStarted: the flag that switches run-away ground enemies to their alert state.
//
//   myScript         the newest instance (set in awake), read by the enemies
//   Is_FireStarted   set when firing has started

#include "engine/scene/component.hpp"

class FireStarted : public tf::Component {
    TF_COMPONENT(FireStarted, tf::Component)
public:
    void awake() override;

    static tf::Ref<FireStarted> myScript;
    bool Is_FireStarted = false;
};
