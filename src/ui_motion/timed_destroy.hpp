#pragma once
// TimedDestroy: its object is destroyed _destroyDelay seconds of game time after each enable.
//
//   _destroyDelay          seconds, 5 by default
//   DestroyAfterDelay()    the waiting routine started in on_enable; it stops when the object is
//                          deactivated and waits on game time, so a pause (time scale 0) holds it

#include "engine/scene/component.hpp"

class TimedDestroy : public tf::Component {
    TF_COMPONENT(TimedDestroy, tf::Component)
public:
    void on_enable() override;

    /// Waits _destroyDelay seconds of game time, then destroys the object.
    tf::Routine DestroyAfterDelay();

    float _destroyDelay = 5;
};
