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
//                                       degrees; the gun camera "WeaponCamera" (on "Main Camera")
//                                       draws only the first-person layer: the gun model
//                                       "GunMesh" (Gun_<number>), the arms "Hands", the muzzle
//                                       flash and the ejected cases; the main camera draws
//                                       everything else. The rifle leaves impact marks and blood.
//                                       `scope` is the HUD's scope slot: the rig's own overlay
//                                       "Scope_<number>" (the gun's scope picture, black to the
//                                       screen's edges) goes on the canvas just above it
//   build_gun_model(parent, number, scale)
//                                       "Gun_<number>": the gun's model alone, centred on the
//                                       object and scaled (the gun screen's turntable)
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
tf::GameObject& build_gun_model(tf::Transform& parent, int number, float scale);

} // namespace prefabs
