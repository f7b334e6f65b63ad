#pragma once
// EnemyDetails: the flags and health of one ground-enemy figure (on the character object).
//
//   Is_Dead            a dead figure neither moves nor fires
//   Is_Hurted          wounded: it takes cover at its next patrol arrival instead of patrolling
//   start              myScript := this; 1 s later the duration of a tween running on this object
//                      (if any) is copied into the shared SpeedOfEnmey
//   SpeedUpEnemyRun    while SpeedOfEnmey > 0: shortens it by 0.02, gives the object's tween that
//                      duration and repeats 0.01 s later (stops when no tween is left)
//   CheckDead          at no health: "AnimationTo" 10 (the death clip), Is_Dead, Arrow hidden;
//                      CheckDead2 only sets Is_Dead. Both are for animation events.

#include "engine/anim/animator.hpp"
#include "engine/scene/component.hpp"

class EnemyDetails : public tf::Component {
    TF_COMPONENT(EnemyDetails, tf::Component)
public:
    void start() override;

    void SpeedUpEnemyRun();
    void CheckDead();
    void CheckDead2();

    static tf::Ref<EnemyDetails> myScript;
    static float SpeedOfEnmey;

    tf::Ref<tf::Animator> EnemyAnim;
    int Enemy_Helath = 100;
    bool Is_Dead = false;
    bool Is_Hurted = false;
    tf::Ref<tf::GameObject> Arrow;

private:
    tf::Routine copy_tween_duration();
};
