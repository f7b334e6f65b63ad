#pragma once
// CameraController: the sniper rigs' aiming camera on the level's main camera (tagged
// "MainCamera"). The look logic is AimingCamera's; this class adds the zoom button and keeps its
// own statics.
//
//   creation               myScript (only the chosen rig is active, so only it sets it)
//   ButtonEventDown(Pos)   the zoom button: swaps its picture (Tex_Zoom1 <-> Tex_Zoom2) and toggles
//                          the zoom; Pos is ignored
//   _targetFieldOfView     F, 60 at start; written by the toggle, the slider (ExtraZoom) and the rest
//   speed                  degrees per second of the field-of-view move, 20 at start

#include "aiming/aiming_camera.hpp"

class CameraController : public AimingCamera {
    TF_COMPONENT(CameraController, AimingCamera)
public:
    CameraController() : AimingCamera(Kind::Sniper) {}
    void awake() override;
    void on_destroy() override;

    void ButtonEventDown(tf::Vector3 Pos);

    float& target_field_of_view() override { return _targetFieldOfView; }
    float& field_of_view_speed() override { return speed; }

    static tf::Ref<CameraController> myScript;
    static float _targetFieldOfView;
    static float speed;
};
