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
//   with a weapon   build(..., true) gives the rig its weapon controller on "Weapon" under the
//                   camera (the gun's GunObj): clips ready 0.5 s, fire 0.1 s, reload 2 s, the
//                   sounds, a gun camera, gun mesh, hands, muzzle flash, magazine and shell; the
//                   scope overlay and the 0..10 zoom slider on the HUD
//   restart()       the same scene again, as a retry through the loading screen would load it
//   with_panels     set before build(): the result and pause panels (UI_Handler with the five
//                   panel canvases and their texts), the HUD's buttons (hud_manager), the level
//                   timer on the HUD, and empty "Menu" and "Loading" scenes to leave to

#include "aiming/zoom_slider.hpp"
#include "creatures/dinos_controller.hpp"
#include "creatures/ptera_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/level_info.hpp"
#include "hunt/play_area_manager.hpp"
#include "hunt/raycastfire.hpp"
#include "hunt/timer_script.hpp"
#include "hunt/ui_handler.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {

class HuntTest : public EngineTest {
protected:
    /// Builds the ground with `rex_targets` Tyrannosaurus targets counted by the tracker (and
    /// `anky_targets` Ankylosaurus ones that have no creature here, and `ptera_targets` flying
    /// reptiles of which one is in the level); `with_weapon` gives the rig its weapon.
    void build(int rex_targets = 2, int anky_targets = 0, bool with_weapon = false, int ptera_targets = 0);
    void aim_at(GameObject& target);
    void shoot() { gun->fire(); }
    /// Loads the level's scene again (as a retry does) and presses the hunt button.
    void restart();
    /// Kills both Tyrannosaurus targets with head shots (the level completes 3 s later).
    void kill_all();

    Dinos_Controller* rex[2] = {};
    Ptera_Controller* ptera = nullptr;
    GameObject* head[2] = {};
    GameObject* body[2] = {};
    GameObject* player = nullptr;
    Camera* camera = nullptr;
    Level_Info* level = nullptr;
    GameManager* manager = nullptr;
    raycastfire* gun = nullptr;

    // The weapon (build with_weapon).
    static constexpr float kReadyClip = 0.5f, kFireClip = 0.1f, kReloadClip = 2.0f;
    genericShooter* weapon = nullptr;
    Camera* weapon_camera = nullptr;
    GameObject* gun_mesh = nullptr;
    GameObject* hands = nullptr;
    GameObject* scope = nullptr;
    Slider* zoom = nullptr;
    ZoomSlider* zoom_slider = nullptr;
    Prefab shell_prefab;
    int shells = 0; ///< shells spawned so far

    bool with_panels = false;
    UI_Handler* ui = nullptr;
    TimerScript* timer = nullptr;
    GameObject* hud = nullptr;
    PlayAreaManager* hud_manager = nullptr;

private:
    void build_weapon(GameObject& camera_object, GameObject& hud);
    void build_panels(GameObject& hud_canvas);
};

} // namespace tf::test
