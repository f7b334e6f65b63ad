/*
 * Uses the shared walk helper each frame and, once it reports arrival, replaces the walk value it
 * has just written with 7, so the order of the two writes matters.
 */
#include "creatures/obj3_controller.hpp"

#include "creatures/fight_dino_controller.hpp"

void Obj3_Controller::start() {
    _animator = get_component<tf::Animator>();
}

void Obj3_Controller::update() {
    if (creatures::walk_to_target(*this, _animator.get(), Target.get(), WalkSpeed) && _animator)
        _animator->set_integer("AnimCount", 7);
}

TF_REGISTER(Obj3_Controller) {
    r.field("Target", &Obj3_Controller::Target);
    r.field("WalkSpeed", &Obj3_Controller::WalkSpeed);
    r.field("_animator", &Obj3_Controller::_animator);
}
