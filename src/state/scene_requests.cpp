/*
 * Leaves the target's name in a static, where the loading screen finds it after the switch.
 */
#include "state/scene_requests.hpp"

#include "engine/scene/scene_manager.hpp"
#include "state/loading_manager.hpp"
#include "state/scene_names.hpp"

void request_scene_via_loading(std::string name) {
    LoadingManager::SceneName = std::move(name);
    tf::scene_manager().load_scene(scenes::kLoading);
}
