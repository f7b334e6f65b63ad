/*
 * Holds the sniper camera's statics and its zoom button; the zoom itself is the inherited
 * ZoomCamera.
 */
#include "aiming/camera_controller.hpp"

tf::Ref<CameraController> CameraController::myScript;
float CameraController::_targetFieldOfView = AimingCamera::kRestFieldOfView;
float CameraController::speed = AimingCamera::kFieldOfViewSpeed;

void CameraController::awake() {
    myScript = this;
}

void CameraController::on_destroy() {
    // Cleared only while it still points here, so an old camera destroyed after a newer one has
    // awoken leaves the newer registration alone.
    if (myScript.get() == this) myScript = nullptr;
}

void CameraController::ButtonEventDown(tf::Vector3) {
    // Any picture other than Tex_Zoom1 changes to Tex_Zoom1.
    if (tf::Image* button = Btn_Zoom.get())
        button->sprite = button->sprite == Tex_Zoom1 ? Tex_Zoom2 : Tex_Zoom1;
    ZoomCamera();
}

// ButtonEventDown takes a vector, which the registry cannot pass yet: the zoom button calls it
// directly.
TF_REGISTER(CameraController) {
    r.op("ButtonEventDown", &CameraController::ButtonEventDown);
    r.field("myScript", &CameraController::myScript);
    r.field("_targetFieldOfView", &CameraController::_targetFieldOfView);
    r.field("speed", &CameraController::speed);
}
