#pragma once
// FightDino_Controller: a background creature that walks straight to its Target and fights there
// for ever. Every frame: "AnimCount" 1 (walk), a step of WalkSpeed toward Target, the shared walk
// sound kept playing; once on Target: "AnimCount" 4 (attack) at a playback speed drawn in 0.3..0.5
// each frame, and PlaySound 0.01 s later (the attack sound restarts whenever it ends). It has no
// health and never reacts to the player.

#include "engine/anim/animator.hpp"
#include "engine/scene/component.hpp"

class FightDino_Controller : public tf::Component {
    TF_COMPONENT(FightDino_Controller, tf::Component)
public:
    void start() override;
    void update() override;

    void PlaySound();

    tf::Ref<tf::GameObject> Target;
    float WalkSpeed = 0;
    tf::Ref<tf::Animator> _animator;
};

namespace creatures {

/// One frame of a background creature's walk: "AnimCount" 1, a straight step of `speed` toward
/// `target` (never past it), the walk sound kept going. True when the creature stands on it.
bool walk_to_target(tf::Component& self, tf::Animator* animator, tf::GameObject* target, float speed);

} // namespace creatures
