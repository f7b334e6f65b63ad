#pragma once
// LoadScene: loads MenuSceneName one second after it starts.

#include <string>

#include "engine/scene/component.hpp"

class LoadScene : public tf::Component {
    TF_COMPONENT(LoadScene, tf::Component)
public:
    static constexpr float Delay = 1.0f;

    void awake() override;
    void start() override;
    void LoadScenef();

    static tf::Ref<LoadScene> myScript;
    std::string MenuSceneName = "Menu";
    tf::Ref<tf::GameObject> MyBG; ///< kept for scene data; not used
};
