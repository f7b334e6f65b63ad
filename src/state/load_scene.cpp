/*
 * Waits a fixed delay, then loads a scene by name.
 */
#include "state/load_scene.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

tf::Ref<LoadScene> LoadScene::myScript;

TF_REGISTER(LoadScene) {
    r.op("LoadScenef", &LoadScene::LoadScenef);
    r.field("myScript", &LoadScene::myScript);
    r.field("MenuSceneName", &LoadScene::MenuSceneName);
    r.field("MyBG", &LoadScene::MyBG);
}

void LoadScene::awake() {
    myScript = this;
}

void LoadScene::start() {
    invoke("LoadScenef", Delay);
}

void LoadScene::LoadScenef() {
    // The name is read when the delay ends, so a change made during the wait still counts.
    tf::scene_manager().load_scene(MenuSceneName);
}
