#include "scenes/game_scenes.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "prefabs/ads_prefab.hpp"
#include "prefabs/gun_selection_prefab.hpp"
#include "prefabs/menu_pages_prefab.hpp"
#include "prefabs/services_prefab.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "scenes/gameplay_scene.hpp"
#include "scenes/loading_scene.hpp"
#include "state/game_constants.hpp"
#include "state/game_var.hpp"

namespace scenes {
namespace {

// The start-up scene makes the persistent sound registry and settings and the persistent ads
// object, which reads the configuration and moves on to the menu after half a second, with the
// native bridge, the ad adapters, the more-games button and the menu-ad panel.
void build_startup(tf::Scene&) {
    prefabs::build_persistent_sound_objects();
    prefabs::build_service_objects();
    prefabs::build_ads_object();
    auto& go = tf::GameObject::create("Startup");
    // The input mode (mouse axes or touch swipes) is known from the first scene on.
    go.add_component<GameVar>();
}

// A backdrop of ground and a rock under a morning light.
void build_backdrop() {
    auto& cam = tf::GameObject::create("Main Camera");
    cam.set_tag("MainCamera");
    auto* camera = cam.add_component<tf::Camera>();
    camera->clear_flags = tf::CameraClearFlags::SolidColor;
    camera->background_color = tf::Color(0.53f, 0.70f, 0.86f, 1);
    cam.transform().set_position({0, 3, -10});
    cam.transform().look_at(tf::Vector3{0, 1, 0});

    auto& sun = tf::GameObject::create("Directional Light");
    auto* light = sun.add_component<tf::Light>();
    light->type = tf::LightType::Directional;
    light->color = tf::Color(1, 0.96f, 0.88f, 1);
    sun.transform().set_rotation(tf::Quaternion::euler(50, -30, 0));

    auto& ground = tf::GameObject::create("Ground");
    auto* ground_mesh = ground.add_component<tf::MeshRenderer>();
    ground_mesh->mesh = tf::make_plane(400, 400);
    ground_mesh->material.color = tf::Color(0.42f, 0.55f, 0.30f, 1);

    auto& rock = tf::GameObject::create("Rock");
    auto* rock_mesh = rock.add_component<tf::MeshRenderer>();
    rock_mesh->mesh = tf::make_box({2, 2, 2});
    rock_mesh->material.color = tf::Color(0.60f, 0.56f, 0.50f, 1);
    rock.transform().set_position({2.5f, 1, 2});
    rock.transform().set_rotation(tf::Quaternion::euler(0, 30, 0));
}

// The menu scene: the backdrop and the menu's pages with their controller.
void build_menu(tf::Scene&) {
    build_backdrop();
    prefabs::build_menu_pages();
}

// The gun screen: the backdrop, the turntable and the shop controls.
void build_gun_selection(tf::Scene&) {
    build_backdrop();
    prefabs::build_gun_selection();
}

} // namespace

void register_game_scenes(tf::SceneManager& scenes) {
    // The game's constants start with the run: the data folder is known from here on.
    GameConstants::set_persistent_path({});
    GameConstants::persistent_path();
    scenes.register_scene(kStartup, build_startup);
    scenes.register_scene(kMenu, build_menu);
    scenes.register_scene(kLoading, build_loading_scene);
    scenes.register_scene(kGunSelection, build_gun_selection);
    scenes.register_scene(kForest, build_forest);
    scenes.register_scene(kDesert, build_desert);
}

} // namespace scenes
