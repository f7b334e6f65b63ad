#pragma once
// LevelObjective_Manager: one level's objective panel and how that level starts.
//
//   start               _instance := this (the shown panel is the running level's); the level's
//                       reward shown in m_LevelReward
//   Objective_Text      the sentence typed on the panel: ObjectiveKey's template filled with the
//                       level's TargetCounts (14, by species index) in the language in force;
//                       made when the panel is enabled and again at every language change while
//                       it is (a sentence being typed then starts again in the new language); a
//                       panel without target counts keeps the sentence it was given
//   Is_SafariLevel      the level starts with an intro ride (or a vehicle)
//   Is_SafariMovement   the player rides the vehicle while hunting

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class LevelObjective_Manager : public tf::Component {
    TF_COMPONENT(LevelObjective_Manager, tf::Component)
public:
    void on_enable() override;
    void on_disable() override;
    void start() override;

    /// Objective_Text from ObjectiveKey and TargetCounts in the language in force.
    void Compose_Objective();

    static tf::Ref<LevelObjective_Manager> _instance;
    std::string Objective_Text;
    std::string ObjectiveKey = "HuntObjective";
    std::vector<int> TargetCounts = std::vector<int>(14, 0);
    tf::Ref<tf::Text> m_LevelReward;
    bool Is_SafariLevel = false;
    bool Is_SafariMovement = false;

private:
    void language_changed();
    int subscription_ = 0;
};
