#pragma once
// AnimationSystem: steps every enabled Animator and LegacyAnimation in the animator phase.
//
//   animation_system(engine)   the engine's system, added on first use
//   add / remove               called by the components in on_enable / on_disable
//   advance(dt)                one step with the scaled frame time (Animators also x their speed)
//
// Components are kept in two flat arrays (each knows its slot, so leaving is O(1)); a step is a
// plain loop with no allocation.

#include <vector>

#include "engine/scene/engine.hpp"

namespace tf {

class Animator;
class LegacyAnimation;

class AnimationSystem : public EngineSystem {
public:
    void run_phase(Phase phase, Engine& engine) override;

    /// Steps every registered component by `dt` seconds of scaled game time.
    void advance(float dt);

    void add(Animator& a);
    void remove(Animator& a);
    void add(LegacyAnimation& a);
    void remove(LegacyAnimation& a);
    size_t animator_count() const { return animators_.size(); }

private:
    template <class C> static void add_to(std::vector<C*>& list, C& c);
    template <class C> static void remove_from(std::vector<C*>& list, C& c);
    std::vector<Animator*> animators_;
    std::vector<LegacyAnimation*> legacy_;
};

/// The engine's animation system, added on first use.
AnimationSystem& animation_system(Engine& engine);

} // namespace tf
