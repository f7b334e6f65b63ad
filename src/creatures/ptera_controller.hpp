#pragma once
// Ptera_Controller: a flying reptile on a looping flight path that the rifle can bring down.
//
//   state           m_CurrentPteraState, written to the animator's "PteraCount" every frame
//                   (0 flying, 1 dead)
//   Check_Health(v) the rifle's hit: health drops by v; at zero or below the reptile dies: the
//                   spline follower on its object or a parent stops, a rigid body makes it fall,
//                   the level's target count drops when the rifle marked the shot as a target hit,
//                   and its minimap marker goes off. The body stays where it falls.
//
// A dead reptile ignores further hits, so its death (and its count) happens once.

#include "engine/anim/animator.hpp"
#include "engine/scene/component.hpp"

class Ptera_Controller : public tf::Component {
    TF_COMPONENT(Ptera_Controller, tf::Component)
public:
    enum class PteraState { Fly, Dead };

    void start() override;
    void update() override;

    void Check_Health(int _val);

    bool is_dead() const { return m_CurrentPteraState == PteraState::Dead; }

    PteraState m_CurrentPteraState = PteraState::Fly;
    tf::Ref<tf::Animator> Ptera_Animator;
    int mf_PteraHeath = 100;

private:
    void die();
};
