#pragma once
// Level_1Intro: lets an intro sequence start the level when it ends (_mEnable_Level calls
// GameManager::Enable_Level).

#include "engine/scene/component.hpp"

class Level_1Intro : public tf::Component {
    TF_COMPONENT(Level_1Intro, tf::Component)
public:
    void start() override;
    void _mEnable_Level();

    static tf::Ref<Level_1Intro> _instance;
};
