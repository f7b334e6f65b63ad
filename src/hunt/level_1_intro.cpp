/*
 * Passes the end of an intro on to GameManager, whose myScript must be set before _mEnable_Level
 * is called.
 */
#include "hunt/level_1_intro.hpp"

#include "hunt/game_manager.hpp"

tf::Ref<Level_1Intro> Level_1Intro::_instance;

void Level_1Intro::start() {
    _instance = this;
}

void Level_1Intro::_mEnable_Level() {
    GameManager::myScript->Enable_Level();
}

TF_REGISTER(Level_1Intro) {
    r.op("_mEnable_Level", &Level_1Intro::_mEnable_Level);
    r.field("_instance", &Level_1Intro::_instance);
}
