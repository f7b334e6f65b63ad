/*
 * Holds the state of a fleeing figure: update polls the shared FireStarted flag and raises the
 * alert, while CheckHealth marks death when it is called.
 */
#include "creatures/enemy_details_run_away.hpp"

#include "ui_motion/fire_started.hpp"

// The names follow the order of the enumerators, so a new state has to be added at the same place
// in both.
TF_ENUM_NAMES(EnemyDetailsRunAway::EnemyState, "IdleState", "RunState", "WalkState", "AlertState",
              "DeadState");

tf::Ref<EnemyDetailsRunAway> EnemyDetailsRunAway::myScript;

void EnemyDetailsRunAway::start() {
    myScript = this;
    Is_OnlyOnce = false;
}

void EnemyDetailsRunAway::update() {
    if (Is_OnlyOnce || Enemy_State == EnemyState::AlertState) return;
    if (!FireStarted::myScript || !FireStarted::myScript->Is_FireStarted) return;
    // Once set, this ends the polling for good, so a state chosen after the alert, such as
    // DeadState, is not turned back to AlertState while the fire flag stays on.
    Is_OnlyOnce = true;
    Enemy_State = EnemyState::AlertState;
}

void EnemyDetailsRunAway::CheckHealth() {
    if (Health <= 0) Enemy_State = EnemyState::DeadState;
}

TF_REGISTER(EnemyDetailsRunAway) {
    r.op("CheckHealth", &EnemyDetailsRunAway::CheckHealth);
    r.field("myScript", &EnemyDetailsRunAway::myScript);
    r.field("Health", &EnemyDetailsRunAway::Health);
    r.field("Enemy_State", &EnemyDetailsRunAway::Enemy_State);
    r.field("Is_OnlyOnce", &EnemyDetailsRunAway::Is_OnlyOnce);
}
