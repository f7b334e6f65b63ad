#pragma once
// EnemyDetailsRunAway: the state of a fleeing figure. It turns to AlertState the first time the
// level's fire-started flag is on; CheckHealth (for animation events) makes it DeadState at no
// health.

#include "engine/scene/component.hpp"

class EnemyDetailsRunAway : public tf::Component {
    TF_COMPONENT(EnemyDetailsRunAway, tf::Component)
public:
    enum class EnemyState { IdleState, RunState, WalkState, AlertState, DeadState };

    void start() override;
    void update() override;

    void CheckHealth();

    static tf::Ref<EnemyDetailsRunAway> myScript;

    int Health = 100;
    EnemyState Enemy_State = EnemyState::IdleState;
    bool Is_OnlyOnce = false;
};
