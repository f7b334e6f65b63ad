#pragma once
// The creatures of the hunting levels as the gameplay scenes place them, from the species
// prefabs (prefabs/creature_prefabs.hpp).
//
//   place_creature(parent, name, species)   the species' prefab under `parent`, renamed `name`:
//                                           the Ankylosaurus (0) with its driver, the flying
//                                           reptile (6) with its flight follower, every other
//                                           species the dinosaur prefab with Dinos_Controller
//   place_flight(creature, centre, radius, time)
//                                           the reptile's closed flight ring: eight points
//                                           "<name>_Flight/Point_k" on a circle at `centre`,
//                                           looped every `time` seconds
//   place_background(parent, name, species, fighting)
//                                           a fighting or eating creature of the scenery
//   place_ground_enemy(parent, name)        the armed figure's rig
//
// The caller sets the pose, route, refuge, speeds and flags.

#include <string>

#include "engine/core/vector.hpp"
#include "engine/scene/component.hpp"

namespace prefabs {

tf::GameObject& place_creature(tf::Transform& parent, const std::string& name, int species);
void place_flight(tf::GameObject& creature, tf::Transform& parent, tf::Vector3 centre, float radius,
                  float time);
tf::GameObject& place_background(tf::Transform& parent, const std::string& name, int species, bool fighting);
tf::GameObject& place_ground_enemy(tf::Transform& parent, const std::string& name);

} // namespace prefabs
