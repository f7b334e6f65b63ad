#include "scenes/game_scenes.hpp"

#include "creatures/obj3_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "prefabs/ads_prefab.hpp"
#include "prefabs/creature_prefabs.hpp"
#include "prefabs/gun_selection_prefab.hpp"
#include "prefabs/menu_pages_prefab.hpp"
#include "prefabs/services_prefab.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "scenes/gameplay_scene.hpp"
#include "scenes/level_data.hpp"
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

bool draws() {
    return tf::render_scene(tf::Engine::current()).renderer().draws();
}

tf::Camera& main_camera(tf::Vector3 at, tf::Vector3 look) {
    auto& cam = tf::GameObject::create("Main Camera");
    cam.set_tag("MainCamera");
    auto* camera = cam.add_component<tf::Camera>();
    cam.transform().set_position(at);
    cam.transform().look_at(look);
    return *camera;
}

// A creature of the scenery grazing where it stands. Its walking controller is switched off, so
// it neither moves nor plays the walk sound over the menu's music.
void grazing(int species, tf::Vector2 at, float yaw, const TerrainDef& t, float pace) {
    tf::GameObject& go = tf::Engine::current().instantiate(prefabs::eating_creature_prefab(species));
    go.transform().set_position({at.x, t.height_at(at.x, at.y), at.y});
    go.transform().set_rotation(tf::Quaternion::euler(0, yaw, 0));
    if (auto* walk = go.get_component<Obj3_Controller>()) walk->set_enabled(false);
    if (auto* animator = go.get_component<tf::Animator>()) {
        animator->set_integer("AnimCount", 7);
        // Not all in step.
        animator->speed = pace;
    }
}

// Behind the menu: the forest valley seen from its southern end over the open floor, the hills
// and the sky beyond, three creatures grazing off to the sides so the buttons stay readable.
void build_menu_backdrop() {
    const ThemeDef& forest = load_theme(1);
    build_theme_world(forest);
    const TerrainDef& t = forest.terrain;
    const tf::Vector3 eye{0, t.height_at(0, -62) + 3, -62};
    tf::Camera& camera = main_camera(eye, {0, eye.y + 0.5f, 40});
    camera.clear_flags = tf::CameraClearFlags::Skybox;
    grazing(11, {-8.5f, -50}, 70, t, 1.0f); // Triceratops, near on the left
    grazing(12, {10, -45}, 250, t, 0.85f);  // Parasaurolophus, on the right
    grazing(10, {-21, -27}, 100, t, 0.92f); // Stegosaurus, farther back on the left
    // A slow sideways drift of the view, turning about the near creatures so they stay in the
    // picture while the hills beyond slide past; only where something is drawn.
    if (draws()) {
        tf::TweenArgs drift;
        drift.time = 30;
        drift.ease = tf::EaseType::InOutSine;
        drift.loop = tf::LoopType::PingPong;
        tf::tween::move_by(camera.game_object(), {2, 0.4f, 0}, drift);
        tf::tween::rotate_add(camera.game_object(), {0, -8, 0}, drift);
    }
}

// The gun screen: a lodge corner of planks under warm lamp light, a table under the turntable,
// the camera close in front of it so the gun fills the middle of the screen.
void build_lodge_backdrop(tf::Vector3 turntable) {
    const tf::Vector3 table_top = turntable - tf::Vector3{0, 0.5f, 0};
    // Off to the left of the gun, so it stands right of the stat bars on the screen.
    tf::Camera& camera =
        main_camera(turntable + tf::Vector3{-0.85f, 0.5f, -5.6f}, turntable + tf::Vector3{-0.85f, -0.1f, 0});
    camera.clear_flags = tf::CameraClearFlags::SolidColor;
    camera.background_color = tf::Color(0.16f, 0.10f, 0.06f, 1);
    camera.field_of_view = 40;

    auto& lamp_go = tf::GameObject::create("Directional Light");
    auto* lamp = lamp_go.add_component<tf::Light>();
    lamp->type = tf::LightType::Directional;
    lamp->color = tf::Color(1, 0.82f, 0.58f, 1);
    lamp->intensity = 0.75f;
    lamp_go.transform().set_rotation(tf::Quaternion::euler(40, 25, 0));
    auto& glow_go = tf::GameObject::create("Lantern");
    auto* glow = glow_go.add_component<tf::Light>();
    glow->type = tf::LightType::Point;
    glow->color = tf::Color(1, 0.66f, 0.32f, 1);
    glow->intensity = 0.8f;
    glow->range = 6;
    glow_go.transform().set_position(turntable + tf::Vector3{2.0f, -0.25f, 0.65f});

    auto block = [](const std::string& name, tf::Vector3 at, tf::Vector3 size, tf::Color color) {
        auto& go = tf::GameObject::create(name);
        auto* r = go.add_component<tf::MeshRenderer>();
        r->mesh = tf::make_box(size);
        r->material.color = color;
        go.transform().set_position(at);
        return &go;
    };
    const tf::Color plank(0.42f, 0.27f, 0.15f, 1), dark_plank(0.30f, 0.19f, 0.10f, 1),
        beam(0.22f, 0.14f, 0.08f, 1), top(0.52f, 0.34f, 0.19f, 1), canvas(0.46f, 0.40f, 0.30f, 1);
    const float floor_y = table_top.y - 1.1f;
    block("Floor", {turntable.x, floor_y - 0.05f, turntable.z + 2}, {16, 0.1f, 12}, dark_plank);
    // The back wall: alternating planks with a beam on each side and one along the top.
    const float wall_z = turntable.z + 3.2f;
    for (int i = 0; i < 9; ++i)
        block("Wall_Plank_" + std::to_string(i + 1),
              {turntable.x, floor_y + 0.3f + 0.62f * static_cast<float>(i), wall_z}, {16, 0.58f, 0.2f},
              i % 2 ? plank : dark_plank);
    for (float x : {-4.2f, 3.4f})
        block("Wall_Post", {turntable.x + x, floor_y + 2.8f, wall_z - 0.2f}, {0.35f, 5.6f, 0.35f}, beam);
    block("Wall_Beam", {turntable.x, floor_y + 4.3f, wall_z - 0.25f}, {16, 0.4f, 0.4f}, beam);
    // A hide stretched on the wall behind the gun.
    block("Hide", {turntable.x, turntable.y + 0.5f, wall_z - 0.15f}, {3.6f, 2.2f, 0.05f}, canvas);
    // The table: its top, an apron and four legs.
    block("Table_Top", table_top - tf::Vector3{0, 0.06f, 0}, {4.4f, 0.12f, 1.8f}, top);
    block("Table_Apron", table_top - tf::Vector3{0, 0.22f, 0.8f}, {4.2f, 0.2f, 0.06f}, dark_plank);
    for (float x : {-2.0f, 2.0f})
        for (float z : {-0.75f, 0.75f})
            block("Table_Leg", {table_top.x + x, (table_top.y + floor_y) / 2, table_top.z + z},
                  {0.14f, table_top.y - floor_y, 0.14f}, beam);
    // The turntable's plate, under the gun.
    block("Turntable_Plate", table_top + tf::Vector3{0, 0.03f, 0}, {1.6f, 0.06f, 1.6f}, beam);
    block("Turntable_Post", table_top + tf::Vector3{0, 0.2f, 0}, {0.1f, 0.34f, 0.1f}, beam);
    // A crate on the floor and a lantern on the table, on the right.
    block("Crate", {turntable.x + 3.3f, floor_y + 0.45f, turntable.z + 1.2f}, {0.9f, 0.9f, 0.9f}, plank);
    block("Lantern_Glass", glow_go.transform().position(), {0.18f, 0.26f, 0.18f},
          tf::Color(1, 0.85f, 0.45f, 1));
}

// The menu scene: the forest behind the menu's pages with their controller.
void build_menu(tf::Scene&) {
    build_menu_backdrop();
    prefabs::build_menu_pages();
}

// The gun screen: the turntable and the shop controls in the lodge.
void build_gun_selection(tf::Scene&) {
    prefabs::build_gun_selection();
    const tf::GameObject* turntable = tf::GameObject::find("Turntable");
    build_lodge_backdrop(turntable ? turntable->transform().position() : tf::Vector3{});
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
