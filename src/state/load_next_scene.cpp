/*
 * Schedules one scene load by build number.
 */
#include "state/load_next_scene.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

TF_REGISTER(LoadNextScene) {
    r.op("LoadingNextScene", &LoadNextScene::LoadingNextScene);
    r.field("TimeToLoad", &LoadNextScene::TimeToLoad);
    r.field("NoScene", &LoadNextScene::NoScene);
    r.field("myScript", &LoadNextScene::myScript);
}

void LoadNextScene::awake() {
    myScript = this;
}

void LoadNextScene::start() {
    // The string must match the operation name registered above. TimeToLoad is read here, so
    // changing it later does not move the load.
    invoke("LoadingNextScene", TimeToLoad);
}

void LoadNextScene::LoadingNextScene() {
    tf::scene_manager().load_scene(NoScene);
}
