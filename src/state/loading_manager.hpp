#pragma once
// LoadingManager: the loading screen. It waits 2 s, loads SceneName in the background with the
// switch held back, shows the progress, and lets the switch happen once the load is far enough.
//
//   SceneName            run-wide: the scene to load next (set by every request, never cleared)
//   myScript             the newest instance (set when created)
//   start                stops all sounds of the registry, shows "Loading ", calls LoadNextScene
//                        after 2 s, resets the percentage
//   LoadNextScene()      starts the routine loadLEvelTest
//   loadLEvelTest()      loads SceneName in the background and waits for it; an empty or unknown
//                        name (or "Loading" itself) is logged and the menu is loaded instead
//   update               progress >= 0.85: allows the switch (Is_ReadyToLoad); LoadingPer and the
//                        bar's percentage := progress x 100, truncated
//   Request(name)        for scripts: the request every screen makes (state/scene_requests.hpp)
//
// The background load reports at most 0.9 while the switch is held, so the bar stops at 85..90.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text.hpp"
#include "state/loading_progress_bar.hpp"

class LoadingManager : public tf::Component {
    TF_COMPONENT(LoadingManager, tf::Component)
public:
    /// Seconds the screen shows before the load starts.
    static constexpr float LoadDelay = 2.0f;
    /// Progress from which the switch to the loaded scene is allowed.
    static constexpr float ActivationProgress = 0.85f;

    void awake() override;
    void start() override;
    void update() override;

    void LoadNextScene();
    tf::Routine loadLEvelTest();
    /// Sets SceneName and loads "Loading" (the switch follows this frame).
    static void Request(std::string name);

    static tf::Ref<LoadingManager> myScript;
    static std::string SceneName;

    std::shared_ptr<tf::AsyncOperation> AsyncOp;
    bool Is_ReadyToLoad = false;
    float timerVal = 0;   ///< kept for scene data; not used
    float targeTimer = 1; ///< kept for scene data; not used
    tf::Ref<tf::Text> Text_Loading;
    float LoadingPer = 0; ///< whole percent
    tf::Ref<LoadingProgressBar> ProgressBar;
    // Backgrounds kept for scene data; not used.
    tf::Ref<tf::GameObject> BG;
    tf::Ref<tf::GameObject> BG_Forest;
    tf::Ref<tf::GameObject> BG_Desert;
    bool Is_ChangeSprite = false;
    std::vector<tf::SpriteRef> LaodingSprites;
};
