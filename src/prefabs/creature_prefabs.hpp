#pragma once
// The creatures of the hunting levels, as object templates.
//
//   dinosaur_prefab(species)   one huntable species of the species table (not the Ankylosaurus
//                              nor the flying reptile): Dinos_Controller, Animator and minimap
//                              marker on the root; a box skeleton "Skeleton/Body/..." that the
//                              clips move; the body and head colliders carry the rifle's tags
//                              (the Dimetrodon has no head collider)
//   dinosaur_animator()        the shared controller of those dinosaurs: one state per
//                              Dinos_Controller state, entered when "AnimCount" takes its number
//   ptera_prefab()             Ptera_Controller, Animator ("PteraCount" 0 fly, 1 fall), the "Ptera"
//                              collider and the looping closed flight (spline follower) on the root
//   anky_prefab()              the Ankylosaurus: Dinos_Controller, anky_csDino, Animator, audio
//                              source, rigid body and a root collider on the root, the Anky_Body and
//                              Anky_Head colliders beside the bone tree "Anky/root/..."
//   anky_animator()            its controller: "Anky|..." states from "AnimCount" (AI) or from the
//                              manual parameters "State", "Attack", "Idle"; every state keys all
//                              fourteen bent bones, so the driver's late bending never piles up
//   fighting_creature_prefab(species), eating_creature_prefab(species)
//                              background creatures with the dinosaur skeleton and no colliders
//
// Every creature wears its species model (content/models): a "Model" object with the skinned mesh,
// its bones handed to the animated boxes, which stop drawing; the colliders stay on the boxes. A
// dinosaur's body collider is the box round its model's trunk and its head sphere sits on its
// model's skull, so shots at what the player sees count as they look.
// Creature colliders stay off layer 8, the ground's, which the Ankylosaurus' ground ray looks for.
// Scenes give the instances their routes, refuges, targets and speeds.

#include <memory>

#include "engine/anim/animator_controller.hpp"
#include "engine/scene/engine.hpp"

namespace prefabs {

/// Species index (the species table's order) of each dinosaur prefab: every index but 0 and 6.
bool has_dinosaur_prefab(int species);
const tf::Prefab& dinosaur_prefab(int species);
std::shared_ptr<const tf::AnimatorController> dinosaur_animator();

const tf::Prefab& ptera_prefab();
std::shared_ptr<const tf::AnimatorController> ptera_animator();

const tf::Prefab& anky_prefab();
std::shared_ptr<const tf::AnimatorController> anky_animator();

const tf::Prefab& fighting_creature_prefab(int species);
const tf::Prefab& eating_creature_prefab(int species);

} // namespace prefabs
