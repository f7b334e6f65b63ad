#pragma once
// CameraControllesAssaults: the assault rigs' aiming camera. The same look logic as the sniper's
// CameraController (AimingCamera), with its own statics, and these differences: a finger on the
// zoom slider stops only the mouse look (the Z key, smoothing, sway and rotation run on, and touch
// swipes are always taken); no tutorial guard; no zoom button.
//
//   creation               myScript
//   _targetFieldOfView     F of this camera, 60 at start
//   speed                  20 at start

#include "aiming/aiming_camera.hpp"

class CameraControllesAssaults : public AimingCamera {
    TF_COMPONENT(CameraControllesAssaults, AimingCamera)
public:
    CameraControllesAssaults() : AimingCamera(Kind::Assault) {}
    void awake() override;
    void on_destroy() override;

    float& target_field_of_view() override { return _targetFieldOfView; }
    float& field_of_view_speed() override { return speed; }

    static tf::Ref<CameraControllesAssaults> myScript;
    static float _targetFieldOfView;
    static float speed;
};
