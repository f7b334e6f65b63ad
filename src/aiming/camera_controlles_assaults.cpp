/*
 * Registers the assault camera as the current one and holds the statics that the shared look code
 * reaches through the virtual accessors.
 */
#include "aiming/camera_controlles_assaults.hpp"

tf::Ref<CameraControllesAssaults> CameraControllesAssaults::myScript;
float CameraControllesAssaults::_targetFieldOfView = AimingCamera::kRestFieldOfView;
float CameraControllesAssaults::speed = AimingCamera::kFieldOfViewSpeed;

void CameraControllesAssaults::awake() {
    myScript = this;
}

void CameraControllesAssaults::on_destroy() {
    // A newer instance may have replaced this one, and its registration must survive.
    if (myScript.get() == this) myScript = nullptr;
}

TF_REGISTER(CameraControllesAssaults) {
    r.field("myScript", &CameraControllesAssaults::myScript);
    r.field("_targetFieldOfView", &CameraControllesAssaults::_targetFieldOfView);
    r.field("speed", &CameraControllesAssaults::speed);
}
