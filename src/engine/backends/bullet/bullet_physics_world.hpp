#pragma once
// The Bullet physics world.
//
//   make_bullet_physics_world()   a PhysicsWorld over btDiscreteDynamicsWorld with a dynamic AABB tree
//   bullet_world_of(world)        the Bullet world behind it (benchmarks and debugging)
//
// Each body is one btRigidBody; its broadphase group is 1 << layer. Pairs that need no contact and no
// trigger report (static with static, kinematic with static or kinematic, unless a trigger is in it)
// are filtered out of the broadphase, so a level of many kinematic creatures costs no narrow phase.
// Triggers are bodies without contact response; their overlaps are read from the contact manifolds
// after each step. Characters are kinematic capsules moved by our own sweep-based collide and slide.
// Ray casts walk Bullet's broadphase with exact tests of their own for boxes, spheres and capsules
// (bullet_ray_query.hpp) and walk height fields with HeightGrid (engine/physics/height_field_ray.hpp).

#include <memory>

#include "engine/physics/physics_world.hpp"

class btDiscreteDynamicsWorld;

namespace tf {

/// A new, empty world with gravity (0, -9.81, 0).
std::unique_ptr<PhysicsWorld> make_bullet_physics_world();

/// The Bullet world inside a world made by make_bullet_physics_world; nullptr for any other world.
/// Adding or removing objects through it behind the PhysicsWorld's back is not supported.
btDiscreteDynamicsWorld* bullet_world_of(PhysicsWorld& world);

} // namespace tf
