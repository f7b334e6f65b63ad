#pragma once
// One gun rig of the gameplay scenes, built inactive (GameManager switches on the chosen one).
//
//   build_gun_rig(number, gun, scope)   "Gun_<number>" > "Player" (tagged Player) > "Main Camera"
//                                       (tagged MainCamera: the camera and the rifle's ray
//                                       raycastfire) > "Weapon" (genericShooter with its clips
//                                       Ready / Fire / Reload, sounds, gun camera, gun meshes,
//                                       hands, muzzle, magazine, shell) from the gun's data;
//                                       the aiming camera on "Main Camera": CameraController
//                                       with the zoom strip "ZoomStrip" (ZoomScript; its
//                                       knob "ZoomKnob_<number>" is a scene root) on sniper rigs,
//                                       CameraControllesAssaults on assault rigs; its toggle zooms to 18
//                                       degrees; `scope` is the HUD's scope picture the weapon shows
//
// Update order on the rig: the weapon first, then the aiming camera (both write the main camera's
// field of view; each owns it in one view only).

#include "engine/scene/component.hpp"

class AimingCamera;

namespace scenes {
struct GunData;
}

namespace prefabs {

struct GunRig {
    tf::GameObject* root = nullptr;    ///< GameManager.Gun_Parent
    tf::GameObject* weapon = nullptr;  ///< GameManager.GunObj
    tf::GameObject* camera = nullptr;  ///< the main camera of the rig
    tf::GameObject* gun_cam = nullptr; ///< GameManager.WeaponCams
    AimingCamera* aiming = nullptr;    ///< on `camera`; the scene sets its view limits
};

GunRig build_gun_rig(int number, const scenes::GunData& gun, tf::GameObject& scope);

} // namespace prefabs
