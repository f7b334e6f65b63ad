/*
 * Runs a loading screen around one asynchronous scene load. start() resets the display and
 * schedules LoadNextScene(), which starts the coroutine that begins loading the static SceneName,
 * so that name must be set before the delay ends. The coroutine holds back activation, and
 * update() shows the progress and releases the scene once ActivationProgress is reached. The two
 * halves meet in AsyncOp: while it is null, update() does nothing.
 */
#include "state/loading_manager.hpp"

#include <cmath>

#include "audio/sound_manager.hpp"
#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "state/scene_names.hpp"
#include "state/scene_requests.hpp"

tf::Ref<LoadingManager> LoadingManager::myScript;
std::string LoadingManager::SceneName;

TF_REGISTER(LoadingManager) {
    r.op("LoadNextScene", &LoadingManager::LoadNextScene);
    r.op("loadLEvelTest", &LoadingManager::loadLEvelTest);
    r.op("Request", &LoadingManager::Request);
    r.field("myScript", &LoadingManager::myScript);
    r.field("SceneName", &LoadingManager::SceneName);
    r.getter("AsyncOp", [](const LoadingManager& m) {
        return m.AsyncOp ? tf::format_number(m.AsyncOp->progress()) : std::string("null");
    });
    r.field("Is_ReadyToLoad", &LoadingManager::Is_ReadyToLoad);
    r.field("timerVal", &LoadingManager::timerVal);
    r.field("targeTimer", &LoadingManager::targeTimer);
    r.field("Text_Loading", &LoadingManager::Text_Loading);
    r.field("LoadingPer", &LoadingManager::LoadingPer);
    r.field("ProgressBar", &LoadingManager::ProgressBar);
    r.field("BG", &LoadingManager::BG);
    r.field("BG_Forest", &LoadingManager::BG_Forest);
    r.field("BG_Desert", &LoadingManager::BG_Desert);
    r.field("Is_ChangeSprite", &LoadingManager::Is_ChangeSprite);
}

void LoadingManager::awake() {
    myScript = this;
}

void LoadingManager::start() {
    // The registry is persistent from the start-up scene on; a loading screen without one (a
    // fixture, a broken start-up) still loads.
    if (Sound_Manager::_instance) Sound_Manager::_instance->Stop_AllSounds();
    Is_ReadyToLoad = false;
    timerVal = 0;
    Text_Loading->text = "Loading ";
    invoke("LoadNextScene", LoadDelay);
    LoadingPer = 0;
    ProgressBar->mf_Percentage = 0;
}

void LoadingManager::LoadNextScene() {
    start_coroutine(loadLEvelTest());
}

tf::Routine LoadingManager::loadLEvelTest() {
    tf::SceneManager& scenes = tf::scene_manager();
    // Nothing could ever be loaded for these: the player would sit on this screen for good.
    if (SceneName.empty() || !scenes.has_scene(SceneName) || SceneName == scenes::kLoading) {
        tf::report_bad_data("loading screen", "cannot load scene \"" + SceneName + "\"; going to " +
                                                  std::string(scenes::kMenu) + " instead");
        scenes.load_scene(scenes::kMenu);
        co_return;
    }
    AsyncOp = scenes.load_scene_async(SceneName);
    if (!AsyncOp) co_return;
    // Keeps the new scene from replacing this screen until update() allows it.
    AsyncOp->allow_scene_activation = false;
    // The lambda keeps its own copy of the handle, so the wait does not depend on the AsyncOp
    // member.
    auto loaded = [op = AsyncOp] { return op->is_done(); };
    co_await tf::Until{loaded};
}

void LoadingManager::update() {
    // Is_ReadyToLoad also works as a latch: once activation is allowed, the bar is no longer
    // updated.
    if (Is_ReadyToLoad || !AsyncOp) return;
    const float progress = AsyncOp->progress();
    if (progress >= ActivationProgress) {
        AsyncOp->allow_scene_activation = true;
        Is_ReadyToLoad = true;
    }
    // Cuts to a whole percentage, so 0.456 shows as 45. The frame that allows activation still
    // passes through here and writes the bar's last value.
    LoadingPer = std::trunc(progress * 100.0f);
    ProgressBar->mf_Percentage = LoadingPer;
}

void LoadingManager::Request(std::string name) {
    request_scene_via_loading(std::move(name));
}
