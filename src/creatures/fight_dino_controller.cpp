/*
 * Walks a creature to its target through a helper shared with Obj3_Controller, then overrides the
 * walk clip with the attack clip on each frame it stands there. The helper's return value is the
 * only sign of arrival, and no state is kept between frames.
 */
#include "creatures/fight_dino_controller.hpp"

#include "audio/sound_manager.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace creatures {

bool walk_to_target(tf::Component& self, tf::Animator* animator, tf::GameObject* target, float speed) {
    if (animator) animator->set_integer("AnimCount", 1);
    if (!target) return false;
    tf::Transform& t = self.transform();
    const tf::Vector3 goal = target->transform().position();
    // The step is cut short at the goal, which lets the equality test below succeed: at speed 2
    // and a frame of 0.02 s the step is 0.04, so a creature 0.03 away lands on the goal exactly.
    t.set_position(tf::Vector3::move_towards(t.position(), goal, speed * tf::game_time().delta_time()));
    if (Sound_Manager* s = Sound_Manager::_instance.get())
        if (s->Sound_DinoWalkGrass && !s->Sound_DinoWalkGrass->isPlaying()) s->Sound_DinoWalkGrass->Play();
    return t.position() == goal;
}

} // namespace creatures

void FightDino_Controller::start() {
    _animator = get_component<tf::Animator>();
}

void FightDino_Controller::update() {
    if (!creatures::walk_to_target(*this, _animator.get(), Target.get(), WalkSpeed)) return;
    if (_animator) {
        // Must follow walk_to_target, which has just written 1 to the same parameter.
        _animator->set_integer("AnimCount", 4);
        _animator->speed = tf::Engine::current().random().range(0.3f, 0.5f);
    }
    invoke("PlaySound", 0.01f);
}

// A call is queued on every frame at the target; the isPlaying test keeps them from restarting a
// sound that is still running.
void FightDino_Controller::PlaySound() {
    if (Sound_Manager* s = Sound_Manager::_instance.get())
        if (s->Sound_DinoAttack && !s->Sound_DinoAttack->isPlaying()) s->Sound_DinoAttack->Play();
}

TF_REGISTER(FightDino_Controller) {
    r.op("PlaySound", &FightDino_Controller::PlaySound);
    r.field("Target", &FightDino_Controller::Target);
    r.field("WalkSpeed", &FightDino_Controller::WalkSpeed);
    r.field("_animator", &FightDino_Controller::_animator);
}
