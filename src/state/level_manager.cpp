/*
 * Points the static reference at whichever instance woke last.
 */
#include "state/level_manager.hpp"

tf::Ref<LevelManager> LevelManager::myScript;

TF_REGISTER(LevelManager) {
    r.field("myScript", &LevelManager::myScript);
}

void LevelManager::awake() {
    myScript = this;
}
