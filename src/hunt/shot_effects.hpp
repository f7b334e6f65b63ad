#pragma once
// What a shot looks like: the muzzle flash, the ejected case, the bullet's mark and the blood.
//
//   first_person_layer    the layer the gun camera draws (gun, arms, flash, cases) and the main
//                         camera leaves out
//   add_muzzle_flash(go)  makes `go` the muzzle: a glowing particle burst (and a brighter core)
//                         each time the weapon plays its particles, and a short orange light that
//                         follows them (MuzzleFlash)
//   shell_casing()        template of the ejected case: a brass case on a ShellCasing arc
//   impact_mark()         template left on untagged surfaces: a dark bullet hole with a puff of
//                         dust; built 1/10 of its size (the rifle scales it by 10), gone after 6 s
//   blood_burst()         template spawned on a creature hit: a spray of blood, gone after 3 s
//
// Effects only draw. None has a collider or a body, the particles use fixed seeds (the game's
// random numbers never move), and when nothing is drawn (a headless run) the templates make the
// bare objects with their timers, without particles or meshes.

#include "engine/scene/engine.hpp"

namespace shot_effects {

inline constexpr int first_person_layer = 9;

void add_muzzle_flash(tf::GameObject& muzzle);
const tf::Prefab& shell_casing();
const tf::Prefab& impact_mark();
const tf::Prefab& blood_burst();

} // namespace shot_effects
