#pragma once
// A small hunting ground for the hunt and creature tests: a ground plane, a main camera at the
// player's place, two Tyrannosaurus targets with head and body colliders, the level's tracker, the
// game manager with one level and one gun rig, and the rifle's ray on the rig; on request a flying
// reptile from its prefab, hovering ahead (no flight route).
//
//   rex[i]          the two creatures (rex[0] ahead of the camera, rex[1] off to the side)
//   ptera           the flying reptile (build with ptera_targets > 0), above and behind rex[0]
//   aim_at(go)      turns the camera so its centre ray meets that object
//   shoot()         one shot of the rifle

#include "creatures/dinos_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/level_info.hpp"
#include "hunt/raycastfire.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {

class HuntTest : public EngineTest {
protected:
    /// Builds the ground with `rex_targets` Tyrannosaurus targets counted by the tracker (and
    /// `anky_targets` Ankylosaurus ones that have no creature here, and `ptera_targets` flying
    /// reptiles of which one is in the level).
    void build(int rex_targets = 2, int anky_targets = 0, int ptera_targets = 0);
    void aim_at(GameObject& target);
    void shoot() { gun->fire(); }

    Dinos_Controller* rex[2] = {};
    Ptera_Controller* ptera = nullptr;
    GameObject* head[2] = {};
    GameObject* body[2] = {};
    GameObject* player = nullptr;
    Camera* camera = nullptr;
    Level_Info* level = nullptr;
    GameManager* manager = nullptr;
    raycastfire* gun = nullptr;
};

} // namespace tf::test
