#pragma once
// LevelObjective_Manager: one level's objective panel and how that level starts.
//
//   start               _instance := this (the shown panel is the running level's); the level's
//                       reward shown in m_LevelReward
//   Is_SafariLevel      the level starts with an intro ride (or a vehicle)
//   Is_SafariMovement   the player rides the vehicle while hunting

#include <string>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class LevelObjective_Manager : public tf::Component {
    TF_COMPONENT(LevelObjective_Manager, tf::Component)
public:
    void start() override;

    static tf::Ref<LevelObjective_Manager> _instance;
    std::string Objective_Text;
    tf::Ref<tf::Text> m_LevelReward;
    bool Is_SafariLevel = false;
    bool Is_SafariMovement = false;
};
