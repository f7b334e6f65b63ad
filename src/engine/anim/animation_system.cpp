/*
 * Steps the registered animation components once per animator phase. Components enter and leave
 * two pointer lists, and each stores its own slot, which must match its place in the list.
 */
#include "engine/anim/animation_system.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/anim/legacy_animation.hpp"

namespace tf {

AnimationSystem& animation_system(Engine& engine) {
    if (AnimationSystem* s = engine.system<AnimationSystem>()) return *s;
    return engine.add_system(std::make_unique<AnimationSystem>());
}

void AnimationSystem::run_phase(Phase phase, Engine& engine) {
    if (phase == Phase::Animators) advance(engine.time().delta_time());
}

void AnimationSystem::advance(float dt) {
    for (Animator* a : animators_) {
        // A speed that is not finite counts as 0, so it cannot spoil the state clocks.
        const float speed = std::isfinite(a->speed) ? a->speed : 0.0f;
        a->advance(dt * speed);
    }
    for (LegacyAnimation* l : legacy_)
        l->advance(dt);
}

template <class C> void AnimationSystem::add_to(std::vector<C*>& list, C& c) {
    // A slot of 0 or more means already listed, so adding twice does nothing.
    if (c.system_slot_ >= 0) return;
    c.system_slot_ = static_cast<int>(list.size());
    list.push_back(&c);
}

template <class C> void AnimationSystem::remove_from(std::vector<C*>& list, C& c) {
    const int slot = c.system_slot_;
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[static_cast<size_t>(slot)] != &c) return;
    C* last = list.back();
    // The last entry fills the gap, so stepping order can change. If c is itself the last, the
    // line below writes its old slot back, which is why -1 must be stored at the end.
    list[static_cast<size_t>(slot)] = last;
    last->system_slot_ = slot;
    list.pop_back();
    c.system_slot_ = -1;
}

void AnimationSystem::add(Animator& a) {
    add_to(animators_, a);
}
void AnimationSystem::remove(Animator& a) {
    remove_from(animators_, a);
}
void AnimationSystem::add(LegacyAnimation& a) {
    add_to(legacy_, a);
}
void AnimationSystem::remove(LegacyAnimation& a) {
    remove_from(legacy_, a);
}

} // namespace tf
