#include "scenes/game_scenes.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "prefabs/sound_registry_prefab.hpp"
#include "scenes/loading_scene.hpp"
#include "state/load_next_scene.hpp"

namespace scenes {
namespace {

// The start-up scene makes the persistent sound registry and settings, then moves on to the menu
// after half a second.
void build_startup(tf::Scene&) {
    prefabs::build_persistent_sound_objects();
    auto& go = tf::GameObject::create("Startup");
    auto* next = go.add_component<LoadNextScene>();
    next->TimeToLoad = 0.5f;
    next->NoScene = 1;
}

// The menu scene (its screens arrive with the menus).
void build_menu(tf::Scene&) {
    tf::GameObject::create("Menu");
}

} // namespace

void register_game_scenes(tf::SceneManager& scenes) {
    scenes.register_scene(kStartup, build_startup);
    scenes.register_scene(kMenu, build_menu);
    scenes.register_scene(kLoading, build_loading_scene);
}

} // namespace scenes
