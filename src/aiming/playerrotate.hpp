#pragma once
// playerrotate: turns the player's body left and right with the mouse, every frame.
//
//   sensitivityX     aimSens (2) while "Fire3" is held, else normalSens (6)
//   rotationX        += "Mouse X" x sensitivityX; the body's local Euler angles (0, rotationX, 0)

#include "engine/scene/component.hpp"

class playerrotate : public tf::Component {
    TF_COMPONENT(playerrotate, tf::Component)
public:
    void update() override;

    float sensitivityX = 6;
    float aimSens = 2;
    float normalSens = 6;
    float rotationX = 0;
};
