#pragma once
// Rotateobject: a steady spin of its object about one local axis at `speed` degrees per second.
// Each frame it rotates in its own frame by an Euler triple whose chosen component is
// speed x frame time and whose other two are the object's current local Euler angles.

#include "engine/scene/component.hpp"

class Rotateobject : public tf::Component {
    TF_COMPONENT(Rotateobject, tf::Component)
public:
    enum class RotateTo { RotateInX, RotateInY, RotateInZ };

    void update() override;

    float speed = 0;
    RotateTo Rot = RotateTo::RotateInX;
};
