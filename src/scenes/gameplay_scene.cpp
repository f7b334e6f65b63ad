/*
 * Assembles a hunting scene from a theme's data: the world, one switched-off object per level, the
 * objective panels, the HUD, the result panels and the gun rigs, all wired into the fields of a
 * single GameManager. build_forest and build_desert only pick the theme; build_gameplay does the
 * work, calling build_theme_world for the landscape and build_level for each level. The order of
 * creation matters, since later parts take references to earlier ones. GameManager's level lists
 * are filled together in one loop, so the same index means the same level in each of them, and the
 * gun lists are filled the same way.
 */
#include "scenes/gameplay_scene.hpp"

#include <algorithm>
#include <string>

#include "aiming/aiming_camera.hpp"
#include "creatures/dinos_controller.hpp"
#include "creatures/fight_dino_controller.hpp"
#include "creatures/obj3_controller.hpp"
#include "creatures/safari_level_manager.hpp"
#include "creatures/safari_movement.hpp"
#include "engine/kit/spline_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/light.hpp"
#include "engine/render/terrain_renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "hunt/bulletfollow.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/help_handler.hpp"
#include "hunt/hunt_texts.hpp"
#include "hunt/level_info.hpp"
#include "hunt/level_objective_manager.hpp"
#include "hunt/play_area_manager.hpp"
#include "hunt/raycastfire.hpp"
#include "localization/language_setup.hpp"
#include "prefabs/creature_placement.hpp"
#include "prefabs/gun_rig_prefab.hpp"
#include "prefabs/hud_prefab.hpp"
#include "prefabs/result_panels_prefab.hpp"
#include "prefabs/ride_prefabs.hpp"
#include "prefabs/ui_builders.hpp"
#include "prefabs/vegetation.hpp"
#include "scenes/level_data.hpp"
#include "state/my_game_prefs.hpp"
#include "ui_motion/type_writer_cs.hpp"

namespace scenes {
namespace {

// The species that flies: build_level gives it a flight height, radius and time in place of a
// ground position, speeds and a route. It is compared with the species index used for
// kSpeciesKeys.
constexpr int kPtera = 6;
/// Where a rider stands on the jeep, from the jeep's ground point, in the jeep's frame: up on its bed
/// and a little behind the middle, between the roll hoops.
const tf::Vector3 kJeepStand{0, 1.0f, -1.1f};

// The y of a map point is the world's z. The point {3, -50} over ground of height 2, with `above`
// 0.5, becomes {3, 2.5, -50}.
tf::Vector3 on_ground(const TerrainDef& t, tf::Vector2 p, float above = 0) {
    return {p.x, t.height_at(p.x, p.y) + above, p.y};
}

// `at` is a world position whatever the parent is. A caller that wants a place relative to the
// parent must set the local position afterwards, as the bullet's start does.
tf::GameObject& marker(const std::string& name, tf::Transform* parent, tf::Vector3 at) {
    auto& go = tf::GameObject::create(name, parent);
    go.transform().set_position(at);
    return go;
}

// One level object: its tracker, its creatures with their route points and refuges, the safari
// start and route. Built inactive; GameManager switches on the level played.
tf::GameObject& build_level(const TerrainDef& t, const LevelDef& l, int number) {
    auto& go = tf::GameObject::create("Level_" + std::to_string(number));
    auto* info = go.add_component<Level_Info>();
    for (int s = 0; s < kSpeciesCount; ++s)
        info->species_count(s) = l.targets[static_cast<size_t>(s)];
    // Route points, refuges and targets hang here and not under their creatures, so they stay put
    // while the creatures move.
    auto& points = marker("Points", &go.transform(), {});
    int n = 0;
    for (const CreaturePlacement& c : l.creatures) {
        // Counts through all the level's creatures, not per species, which keeps the names
        // distinct along with the _Route and _Refuge markers made from them.
        ++n;
        const std::string name =
            std::string(kSpeciesKeys[static_cast<size_t>(c.species)]) + "_" + std::to_string(n);
        tf::GameObject& root = prefabs::place_creature(go.transform(), name, c.species);
        // Every creature of the level hears the alerts and knows the player; kills of creatures
        // that are not targets lower nothing that counts.
        info->Targets.emplace_back(&root);
        // A flyer is finished inside this branch. The `continue` keeps it away from the ground
        // placement and from the Dinos_Controller setup, which every other species must have.
        if (c.species == kPtera) {
            prefabs::place_flight(root, points.transform(), on_ground(t, c.position, c.flight_height),
                                  c.flight_radius, c.flight_time);
            continue;
        }
        root.transform().set_position(on_ground(t, c.position));
        root.transform().set_rotation(tf::Quaternion::euler(0, c.yaw, 0));
        auto* dino = root.get_component<Dinos_Controller>();
        // The data holds the state as a plain number, so reordering Dino_State changes what the
        // level data means.
        dino->m_CurrentDinoState = static_cast<Dinos_Controller::Dino_State>(c.state);
        dino->mf_WalkSpeed = c.walk_speed;
        dino->mf_RunSpeed = c.run_speed;
        dino->mf_StartDelay = c.start_delay;
        dino->Is_RunAway = c.flee;
        dino->Is_Attack = c.charge;
        dino->Attack_Dist = 6;
        dino->_target = &marker(name + "_Route", &points.transform(), on_ground(t, c.route_point));
        // Made for every walking creature, even one whose data does not let it flee, so
        // RunAway_Target is set in either case.
        dino->RunAway_Target = &marker(name + "_Refuge", &points.transform(), on_ground(t, c.refuge));
    }
    // Numbering starts again for the scenery. These creatures are not added to info->Targets,
    // unlike the ones above.
    n = 0;
    for (const BackgroundPlacement& b : l.background) {
        const std::string name =
            std::string(kSpeciesKeys[static_cast<size_t>(b.species)]) + "_Scenery_" + std::to_string(++n);
        tf::GameObject& root = prefabs::place_background(go.transform(), name, b.species, b.fighting);
        root.transform().set_position(on_ground(t, b.position));
        tf::GameObject& target = marker(name + "_Target", &points.transform(), on_ground(t, b.target));
        // The prefab's kind decides which controller is present, so each one is looked up and the
        // target goes to whichever is found.
        if (auto* fight = root.get_component<FightDino_Controller>()) fight->Target = &target;
        if (auto* eat = root.get_component<Obj3_Controller>()) eat->Target = &target;
    }
    n = 0;
    for (const GroundEnemyPlacement& e : l.enemies) {
        tf::GameObject& rig =
            prefabs::place_ground_enemy(go.transform(), "EnemyController_" + std::to_string(++n));
        rig.transform().set_position(on_ground(t, e.position));
        rig.transform().set_rotation(tf::Quaternion::euler(0, e.yaw, 0));
    }
    if (l.intro) {
        info->Pos_Vehicle = &marker("Pos_Vehicle", &go.transform(), on_ground(t, l.vehicle_start));
        // The route's parent sits at the world origin, with its points added in route order,
        // numbered from 1 and raised 0.5 above the ground.
        auto& route = marker("Vehicle_Root", &go.transform(), {});
        int k = 0;
        for (tf::Vector2 p : l.vehicle_route)
            marker("Point_" + std::to_string(++k), &route.transform(), on_ground(t, p, 0.5f));
        info->Vehicle_Root = &route;
        info->Is_Safari = true;
    }
    if (l.riding) {
        // The player's rig rides the jeep from the player's place to the route's end.
        tf::GameObject& jeep = tf::Engine::current().instantiate(prefabs::jeep_prefab(), &go.transform());
        jeep.transform().set_position(on_ground(t, l.player.position));
        jeep.transform().set_rotation(tf::Quaternion::euler(0, l.player.yaw, 0));
        // Without a route the jeep's target is the place where it already stands.
        const tf::Vector2 end = l.vehicle_route.empty() ? l.player.position : l.vehicle_route.back();
        jeep.get_component<Safari_Movement>()->Safari_Target =
            &marker("Safari_Target", &go.transform(), on_ground(t, end));
        // The manager sits on the level object and the jeep is its child, so both are switched on
        // and off with the level.
        go.add_component<SafariLevel_Manager>()->Jeep_safari = &jeep;
    }
    // Covers everything parented above: creatures, markers and the jeep. The player's position
    // markers are made without a parent in build_gameplay and stay active.
    go.set_active(false);
    return go;
}

// The bullet of a sniper rig's bullet view: a camera rides a little behind and above it, drawn over
// the rig's own view, swaying slightly sideways and down along its curves.
const tf::Prefab& sniper_bullet_prefab() {
    // Static because raycastfire is given the prefab's address: the sniper rigs share this one
    // object, and it has to outlive the function call.
    static const tf::Prefab prefab{"SniperBullet", [](tf::Transform* parent) -> tf::GameObject& {
                                       auto& root = tf::GameObject::create("SniperBullet", parent);
                                       auto* flight = root.add_component<Bulletfollow>();
                                       auto& model = tf::GameObject::create("Bullet", &root.transform());
                                       auto& cam = tf::GameObject::create("BulletCam", &root.transform());
                                       cam.transform().set_local_position({0, 0.25f, -1.2f});
                                       auto* view = cam.add_component<tf::Camera>();
                                       view->depth = 5;
                                       view->field_of_view = 45;
                                       flight->_mbullet = &model;
                                       flight->mT_BulletCamera = &cam;
                                       // Only slots 5 to 7 are filled; the first five stay default
                                       // curves. The size must be at least 8 for index 7 to exist.
                                       flight->mAnimationCurves.resize(8);
                                       flight->mAnimationCurves[5] =
                                           tf::AnimationCurve::linear(0, 0, 1.6f, 0.01f);
                                       flight->mAnimationCurves[6] = tf::AnimationCurve::constant(0, 2, 0);
                                       flight->mAnimationCurves[7] =
                                           tf::AnimationCurve::linear(0, 0, 1.6f, 0.004f);
                                       return root;
                                   }};
    return prefab;
}

// One vehicle serves the whole scene and starts switched off; GameManager gets it through
// Safari_Vehicle. It is separate from the jeeps that build_level makes for riding levels.
tf::GameObject& build_safari_vehicle() {
    tf::GameObject& car = tf::Engine::current().instantiate(prefabs::safari_vehicle_prefab());
    car.set_active(false);
    return car;
}

} // namespace

// Builds only the landscape, nothing of the hunt, which is why the menu's backdrop can use it too.
// Returns the terrain object so that build_gameplay can add a collider to it. Theme 1 gets the
// forest look and any other number the desert's.
tf::GameObject& build_theme_world(const ThemeDef& theme) {
    auto& sun = tf::GameObject::create("Directional Light");
    auto* light = sun.add_component<tf::Light>();
    light->type = tf::LightType::Directional;
    light->color = theme.theme == 1 ? tf::Color(1, 0.96f, 0.88f, 1) : tf::Color(1, 0.9f, 0.75f, 1);
    sun.transform().set_rotation(tf::Quaternion::euler(50, -30, 0));

    // The height field's first sample sits at the terrain's corner.
    const TerrainDef& t = theme.terrain;
    auto& ground = tf::GameObject::create("Terrain");
    ground.set_layer(8);
    // Shifting by half the size centres the terrain on the world's origin: one 400 wide runs from
    // -200 to 200 along x and z.
    ground.transform().set_position({-t.size / 2, 0, -t.size / 2});
    auto* look = ground.add_component<tf::TerrainRenderer>();
    look->theme = theme.theme == 1 ? tf::TerrainTheme::Forest : tf::TerrainTheme::Desert;
    look->set_heights(t.samples, t.samples, t.heights, t.cell(), t.cell());

    auto& world = tf::GameObject::create("Environment");
    auto* env = world.add_component<tf::Environment>();
    if (theme.theme == 1) {
        // A damp forest valley: blue sky, green-grey haze.
        env->sky_zenith = tf::Color(0.22f, 0.42f, 0.78f, 1);
        env->sky_horizon = tf::Color(0.72f, 0.82f, 0.86f, 1);
        env->fog_color = tf::Color(0.66f, 0.76f, 0.74f, 1);
        env->fog_start = 80;
        env->fog_end = 420;
    } else {
        // A dry basin: pale hot sky, dusty haze, thin cloud, no water.
        env->sky_zenith = tf::Color(0.35f, 0.55f, 0.85f, 1);
        env->sky_horizon = tf::Color(0.92f, 0.84f, 0.70f, 1);
        env->fog_color = tf::Color(0.88f, 0.78f, 0.62f, 1);
        env->fog_start = 100;
        env->fog_end = 520;
        env->cloud_cover = 0.15f;
    }
    // Water stands in the field's hollows, where its data puts it.
    env->water = std::isfinite(t.water_level);
    // A level that is not finite stands for no water, the same reading place_vegetation uses. The
    // component's own level is then left alone.
    if (env->water) env->water_level = t.water_level;
    prefabs::place_vegetation(theme);
    return ground;
}

// Expects guns() to hold at least kGunCount entries and the theme at least kLevelsPerTheme levels,
// because the indices below run that far.
void build_gameplay(const ThemeDef& theme) {
    const std::vector<GunData>& gun_data = guns();
    // The collider reads the very height field the terrain's renderer draws.
    const TerrainDef& t = theme.terrain;
    // Sits on the terrain object itself, so the corner offset set there applies to the drawn
    // ground and the collider alike. Both must get the same sample count and cell size, or shots
    // and feet would not meet the visible ground.
    build_theme_world(theme).add_component<tf::TerrainCollider>()->set_heights(t.samples, t.samples,
                                                                               t.heights, t.cell(), t.cell());

    // The objective panels: the typed sentence, the reward, the hunt button. The typewriter wakes
    // before GameManager, which types the level's sentence as it wakes.
    // The language document first: the hunt's texts and the objective sentence follow it.
    tf::GameObject::create("LanguageSetup").add_component<languageSetup>();
    tf::GameObject& objectives = prefabs::ui::page("Canvas_Objective", 5, true);
    tf::Text& typed =
        prefabs::ui::text(objectives.transform(), "Text_Objective", "", {0, 120}, {1000, 140}, 34);
    typed.game_object().add_component<TypeWriter_CS>()->Text_Show = &typed;
    auto& gm_go = tf::GameObject::create("GameManager");
    auto* gm = gm_go.add_component<GameManager>();
    gm->Text_Objective = &typed;
    gm->Canvas_Objective = &objectives;
    // The click reaches GameManager by the operation's name, so this string has to match the one
    // registered there. The label starts empty because its text comes from the key bound here.
    hunt::bind(prefabs::ui::button(objectives.transform(), "Btn_Hunt", "", {0, -220}, {300, 90}, gm,
                                   "Btn_HuntClick"),
               "HuntGo");

    // Names count levels from 1 while GameManager's lists count from 0: "Level_3" is found at
    // index 2.
    int number = 0;
    for (const LevelDef& l : theme.levels) {
        ++number;
        auto& panel = tf::GameObject::create("Objective_" + std::to_string(number), &objectives.transform());
        auto* objective = panel.add_component<LevelObjective_Manager>();
        objective->ObjectiveKey = l.objective;
        objective->TargetCounts.assign(l.targets.begin(), l.targets.end());
        // An intro level starts with the vehicle ride; a riding level hunts from the jeep.
        objective->Is_SafariLevel = l.intro;
        objective->Is_SafariMovement = l.riding;
        hunt::bind(prefabs::ui::text(panel.transform(), "Text_Reward_Label", "", {0, -10}, {400, 50}, 30),
                   "HuntReward");
        // The amount is plain digits, so only the label above it is bound to a language key.
        objective->m_LevelReward = &prefabs::ui::text(panel.transform(), "Text_Reward",
                                                      std::to_string(l.reward), {0, -60}, {400, 60}, 36);
        panel.set_active(false);
        gm->Level_Objectives.emplace_back(&panel);
        gm->Levels.emplace_back(&build_level(theme.terrain, l, number));
        const PlayerPlacement& p = l.player;
        // The jeep gets the same yaw in build_level, so turning kJeepStand by it lands on the
        // jeep's bed. At yaw 90 the offset {0, 1, -1.1} becomes {-1.1, 1, 0}, still behind the
        // jeep's middle.
        const tf::Quaternion facing = tf::Quaternion::euler(0, p.yaw, 0);
        tf::Vector3 stand = on_ground(theme.terrain, p.position, p.height);
        // On a riding level the player stands on the jeep's bed behind the front roll hoop, so the
        // view clears the windscreen.
        if (l.riding) stand = stand + facing * kJeepStand;
        // No parent, so the place stays usable while its level object is switched off.
        auto& pos = marker("Player_Pos_" + std::to_string(number), nullptr, stand);
        pos.transform().set_rotation(facing);
        gm->Player_Pos.emplace_back(&pos);
        gm->Level_Time.push_back(l.time_limit);
        gm->Level_Reward.push_back(l.reward);
    }

    // Must come before the gun rigs, since each of them is built with a reference to the HUD's
    // scope.
    PlayAreaManager& hud = prefabs::build_hud();
    gm->Canvas_PlayArea = &hud.game_object();
    gm->Main_Scope = hud.Scope;
    gm->Canvas_Map = &prefabs::build_minimap();
    // Only the forest has the tutorial. In the desert Canvas_Tuto stays unset, which the gun loop
    // checks before using it.
    if (theme.theme == 1) {
        Help_Handler& tutorial = prefabs::build_tutorial();
        gm->Canvas_Tuto = &tutorial.game_object();
        tutorial.game_object().set_active(false);
    }
    prefabs::build_result_panels();
    gm->Safari_Vehicle = &build_safari_vehicle();

    // Clamped so that a stored number outside the range still names a gun: 0 becomes 1. It only
    // picks the rig whose camera the tutorial uses; all the guns are built either way.
    const int chosen = std::clamp(tf::prefs().get_int(MyGamePrefs::Selected_Gun), 1, kGunCount);
    // The view limits of the level played (GameManager corrects a stored level the same way).
    const int played = std::clamp(
        tf::prefs().get_int(theme.theme == 1 ? MyGamePrefs::Selected_Level : MyGamePrefs::Selected_Level2), 1,
        kLevelsPerTheme);
    // Stored levels count from 1, so level 3 reads levels[2]. The clamp above keeps the index from
    // going below zero or past the theme's last level.
    const PlayerPlacement& view = theme.levels[static_cast<size_t>(played - 1)].player;
    for (int g = 1; g <= kGunCount; ++g) {
        prefabs::GunRig rig = prefabs::build_gun_rig(g, gun_data[static_cast<size_t>(g - 1)], *hud.Scope);
        // These three lists grow together, so gun g sits at index g - 1 in each.
        gm->Gun_Parent.emplace_back(rig.root);
        gm->GunObj.emplace_back(rig.weapon);
        gm->WeaponCams.emplace_back(rig.gun_cam);
        // The aiming camera names its angles by direction on the screen: X takes the yaw limits
        // and Y the pitch limits, with x as the minimum and y as the maximum of each pair. Every
        // rig gets the limits of the one level being played.
        rig.aiming->_minXAngle = view.yaw_limits.x;
        rig.aiming->_maxXAngle = view.yaw_limits.y;
        rig.aiming->_minYAngle = view.pitch_limits.x;
        rig.aiming->_maxYAngle = view.pitch_limits.y;
        // Only guns not marked as assault get the bullet view, and their rig's camera must carry a
        // raycastfire.
        if (!gun_data[static_cast<size_t>(g - 1)].assault) {
            auto* ray = rig.camera->get_component<raycastfire>();
            ray->m_Bullet = &sniper_bullet_prefab();
            ray->m_Pos = &marker("BulletStart", &rig.camera->transform(), {});
            // Comes after marker(), which set a world position. As a child of the camera, the
            // start point follows the aim, slightly below the view's centre and 0.6 ahead.
            ray->m_Pos->transform().set_local_position({0, -0.05f, 0.6f});
        }
        if (g == chosen && gm->Canvas_Tuto)
            gm->Canvas_Tuto->get_component<Help_Handler>()->_camera = rig.camera;
    }
}

// The scene parameter goes unused; it is there to match the builder signature that
// register_game_scenes hands to the scene manager.
void build_forest(tf::Scene&) {
    build_gameplay(load_theme(1));
}

// For this theme the level played is read from Selected_Level2, so progress in the two themes is
// kept apart.
void build_desert(tf::Scene&) {
    build_gameplay(load_theme(2));
}

} // namespace scenes
