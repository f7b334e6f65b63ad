#pragma once
// Obj3_Controller: a background creature that walks straight to its Target and eats there for
// ever: the fighting creature's walk ("AnimCount" 1, WalkSpeed, the shared walk sound), then
// "AnimCount" 7 (eat) once on Target. No health, no reactions.

#include "engine/anim/animator.hpp"
#include "engine/scene/component.hpp"

class Obj3_Controller : public tf::Component {
    TF_COMPONENT(Obj3_Controller, tf::Component)
public:
    void start() override;
    void update() override;

    tf::Ref<tf::GameObject> Target;
    float WalkSpeed = 0;
    tf::Ref<tf::Animator> _animator;
};
