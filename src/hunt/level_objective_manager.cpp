#include "hunt/level_objective_manager.hpp"

#include "hunt/game_manager.hpp"

tf::Ref<LevelObjective_Manager> LevelObjective_Manager::_instance;

void LevelObjective_Manager::start() {
    _instance = this;
    GameManager& gm = *GameManager::myScript;
    m_LevelReward->text = std::to_string(gm.Level_Reward.at(static_cast<size_t>(gm.Selected_Level - 1)));
}

TF_REGISTER(LevelObjective_Manager) {
    r.field("_instance", &LevelObjective_Manager::_instance);
    r.field("Objective_Text", &LevelObjective_Manager::Objective_Text);
    r.field("m_LevelReward", &LevelObjective_Manager::m_LevelReward);
    r.field("Is_SafariLevel", &LevelObjective_Manager::Is_SafariLevel);
    r.field("Is_SafariMovement", &LevelObjective_Manager::Is_SafariMovement);
}
