#pragma once
// camerarotate: tilts the rig's camera up and down with the mouse, every frame, with the cursor
// locked.
//
//   sensitivityY     aimSens (2) while "Fire3" is held, else normalSens (6)
//   rotationY        clamp(rotationY + "Mouse Y" x sensitivityY, minimumY -70, maximumY 70); the
//                    camera's local Euler angles (-rotationY, its local yaw, 0)

#include "engine/scene/component.hpp"

class camerarotate : public tf::Component {
    TF_COMPONENT(camerarotate, tf::Component)
public:
    void update() override;

    float sensitivityY = 6;
    float minimumY = -70;
    float maximumY = 70;
    float rotationY = 0;
    float aimSens = 2;
    float normalSens = 6;
};
