#pragma once
// Object templates for the ground enemies and the safari rides.
//
//   enemy_rig_prefab()      "EnemyController": EnemyController_New on the controller object, its
//                           children the character "Enemy_Char" (EnemyDetails, an animator whose
//                           "AnimationTo" picks walk 0, run 1, crouch 3, crouch-fire 5, pause 25,
//                           death 10; a gun with a ShootingEffect), "Point_Start", "Point_End" and
//                           two cover points "Cover_1", "Cover_2". AnimContrl is "AnimationTo".
//   enemy_animator()        that controller
//   jeep_prefab()           "Jeep": Safari_Movement, four wheels and the "Gun_Holder" the gun rig
//                           rides on; the scene gives it its Safari_Target
//   safari_vehicle_prefab() "Safari_Vehicle": spline follower (ride time 10, once), VehicleMovent,
//                           four wheels, two back lights (off), its ride camera and dust
//
// Both wear the vehicle model (content/models/SafariJeep: open body, bonnet, windscreen, roll bar,
// spare wheel) as "Chassis", and four "Wheel_FL/FR/BL/BR" objects with the JeepWheel model, which
// the rides turn about their own x; a missing model leaves plain boxes in their places.

#include <memory>

#include "engine/anim/animator_controller.hpp"
#include "engine/scene/engine.hpp"

namespace prefabs {

const tf::Prefab& enemy_rig_prefab();
std::shared_ptr<const tf::AnimatorController> enemy_animator();
const tf::Prefab& jeep_prefab();
const tf::Prefab& safari_vehicle_prefab();

} // namespace prefabs
