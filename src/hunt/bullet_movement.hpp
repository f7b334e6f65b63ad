#pragma once
// BulletMovement: a holder of the followed bullet's target; no behaviour of its own.
//
//   creation   myScript

#include "engine/scene/component.hpp"

class BulletMovement : public tf::Component {
    TF_COMPONENT(BulletMovement, tf::Component)
public:
    void awake() override;

    static tf::Ref<BulletMovement> myScript;
    tf::Ref<tf::GameObject> Target;
};
