#pragma once
// LoadNextScene: loads the scene with build number NoScene, TimeToLoad seconds after it starts.

#include "engine/scene/component.hpp"

class LoadNextScene : public tf::Component {
    TF_COMPONENT(LoadNextScene, tf::Component)
public:
    static inline tf::Ref<LoadNextScene> myScript;

    float TimeToLoad = 0.5f;
    int NoScene = 1;

    void awake() override;
    void start() override;
    void LoadingNextScene();
};
