#pragma once
// Animator: plays an AnimatorController on its object (layer 0).
//
//   controller      set_controller (shared), controller(); playback `speed` multiplier
//   parameters      set_/get_ integer, bool, float (also damped), trigger / reset_trigger;
//                   by name or by parameter_index() for hot paths
//   state queries   get_current_state_info(0), get_next_state_info(0), is_in_transition(0)
//   control         play(state, layer, normalized_time), cross_fade, cross_fade_in_fixed_time
//   driving         advance(dt) (the AnimationSystem calls it in the animator phase with the
//                   scaled frame time x speed); bones posed by clip tracks, found by path under
//                   this object once (rebind() after the hierarchy changes)
//
// Each step: without a transition running, the current state's time advances, then any-state
// transitions are tested (skipping one into the current state unless it may restart it), then the
// current state's own, in order; the first whose conditions all hold (and whose exit time has come)
// starts, consuming the triggers it tested. During a transition both states play and nothing else
// is tested; when its duration has passed the next state becomes the current one. A looping
// state's normalized time keeps counting past 1 (whole loops in the integer part); a one-shot
// state's does too while its clip holds the last pose. An exit time below 1 on a looping state
// opens once per loop, from that fraction to the loop's end.
//
// Disabling the animator (or its object) freezes it; enabling it again starts over from the
// default state with default parameters, unless keep_state_on_disable is set.
// Unknown parameter names and mismatched types are reported as bad data once per name.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class Transform;

/// What an animator plays on a layer, as seen from game code.
struct AnimatorStateInfo {
    int state = -1;            ///< index in the controller; -1 = none
    std::string_view name;     ///< the state's name (valid while the controller lives)
    uint32_t name_hash = 0;    ///< animator_name_hash(name)
    float normalized_time = 0; ///< time / length; loops counted in the integer part
    float length = 0;          ///< clip length in seconds
    float speed = 1;           ///< the state's own speed
    bool loop = false;

    bool valid() const { return state >= 0; }
    bool is_name(std::string_view n) const { return state >= 0 && name == n; }
};

class Animator : public Component {
    TF_COMPONENT(Animator, Component)
public:
    Animator();
    ~Animator() override;

    /// Playback speed multiplier (1 = normal).
    float speed = 1;
    /// Keep the state and parameters while disabled instead of starting over.
    bool keep_state_on_disable = false;

    /// Sets the controller and starts its default state with default parameters.
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters
    int parameter_index(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    void set_integer(int index, int value);
    void set_bool(std::string_view name, bool value);
    void set_bool(int index, bool value);
    void set_float(std::string_view name, float value);
    void set_float(int index, float value);
    /// Moves the float toward `value` with a critically damped spring taking about damp_time.
    void set_float(std::string_view name, float value, float damp_time, float dt);
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    int get_integer(std::string_view name) const;
    bool get_bool(std::string_view name) const;
    float get_float(std::string_view name) const;

    // States (layer 0 only; other layers give empty answers)
    AnimatorStateInfo get_current_state_info(int layer) const;
    /// The target of the running transition; empty (valid() false) when none runs.
    AnimatorStateInfo get_next_state_info(int layer) const;
    bool is_in_transition(int layer) const;

    /// Jumps to `state` (cancelling a transition). With the default time, a state that is already
    /// current keeps its time and any other starts at 0.
    void play(std::string_view state, int layer = -1,
              float normalized_time = -std::numeric_limits<float>::infinity());
    /// Blends into `state` over `normalized_duration` of the current state's length.
    void cross_fade(std::string_view state, float normalized_duration, int layer = -1,
                    float normalized_time = 0);
    void cross_fade_in_fixed_time(std::string_view state, float seconds, int layer = -1,
                                  float normalized_time = 0);

    /// One step of `dt` seconds of state time (already scaled by speed).
    void advance(float dt);
    /// Finds the posed transforms again (after children were added, renamed or moved).
    void rebind() { bound_ = false; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class AnimationSystem;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0; ///< for damped floats
    };
    void reset();
    bool check_layer(int layer) const;
    int lookup(std::string_view name, ParameterType type) const;
    void complain(std::string_view name, const char* what) const;
    AnimatorStateInfo info(int state, float time) const;
    bool holds(const AnimatorCondition& c) const;
    bool exit_reached(const AnimatorTransition& t, float p0, float p1) const;
    bool try_transition(int index, float p0, float p1);
    void start_transition(int to, float duration_seconds, float offset_normalized);
    void finish_transition();
    void bind();
    void pose();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> params_;
    int current_ = -1;
    float current_time_ = 0; ///< seconds of state time
    int next_ = -1;
    float next_time_ = 0;
    float blend_elapsed_ = 0;
    float blend_duration_ = 0;
    bool was_disabled_ = false;
    int system_slot_ = -1;
    mutable std::vector<std::string> complained_;

    // Posed transforms: one per controller bone path, with the pose they had when bound.
    struct Bone {
        Ref<GameObject> object;
        Vector3 rest_position;
        Quaternion rest_rotation;
        Vector3 position;
        Quaternion rotation;
        uint8_t flags = 0;
        uint8_t last_flags = 0; ///< what the previous step posed
    };
    std::vector<Bone> bones_;
    bool bound_ = false;
};

} // namespace tf
