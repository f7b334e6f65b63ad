#pragma once
// LevelManager: a marker of the level scenes with its instance and no behaviour.

#include "engine/scene/component.hpp"

class LevelManager : public tf::Component {
    TF_COMPONENT(LevelManager, tf::Component)
public:
    void awake() override;

    static tf::Ref<LevelManager> myScript;
};
