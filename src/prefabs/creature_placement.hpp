#pragma once
// The creatures of the hunting levels as the gameplay scenes place them.
//
//   place_creature(parent, name, species)   a root "name" under `parent` with Dinos_Controller and
//                                           a minimap marker, a body collider "Body" tagged
//                                           "<Key>_Body" and a head collider "Head" tagged
//                                           "<Key>_Head" (the rifle's tag table; the Dimetrodon
//                                           has no head), box meshes sized by species
//
// The caller sets the pose, route, refuge, speeds and flags. The flying reptile is not placed here.

#include <string>

#include "engine/scene/component.hpp"

namespace prefabs {

tf::GameObject& place_creature(tf::Transform& parent, const std::string& name, int species);

} // namespace prefabs
