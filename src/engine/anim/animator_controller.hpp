#pragma once
// AnimatorController: the state machine an Animator plays (one layer), shared between animators.
//
//   parameters     float, int, bool and trigger, each with a default
//   states         name, clip (length, loop, tracks), speed; the first added is the default
//   transitions    from a state or from any state, to a state; conditions on parameters (all must
//                  hold); optional exit time (normalized); duration in seconds or as a share of
//                  the source state's length; start offset in the target (normalized); whether an
//                  any-state transition may restart the state it is already in
//   lookup         find_state / find_parameter by name (index, -1 when unknown)
//   data           from_json / from_json_text (format in animator_controller.cpp)
//
// Names are resolved when added, so a running animator works with indices only. A condition or
// transition naming an unknown parameter or state is reported as bad data and can never fire.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/clip.hpp"

namespace tf {

enum class ParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float default_float = 0;
    int default_int = 0;
    bool default_bool = false;
};

/// If / IfNot test bools and triggers; Greater / Less test floats and ints; Equals / NotEqual ints.
enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1; ///< index into parameters(); -1 never holds
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; ///< source state; -1 = any state
    int to = -1;   ///< target state; -1 never fires
    std::vector<AnimatorCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 1;                ///< normalized time of the source at which it may fire
    float duration = 0.25f;             ///< blend time
    bool fixed_duration = true;         ///< duration in seconds (else a share of the source's length)
    float offset = 0;                   ///< normalized time the target starts at
    bool can_transition_to_self = true; ///< any-state transitions: may fire while already in `to`
};

struct AnimatorState {
    std::string name;
    uint32_t name_hash = 0;
    Clip clip;
    float speed = 1;
    std::vector<int> transitions; ///< this state's own transitions, in priority order
    std::vector<int> track_bones; ///< per clip track: index into bone_paths()
};

class AnimatorController {
public:
    /// Adds a parameter; a second one with the same name is bad data (the first is kept).
    int add_parameter(std::string name, ParameterType type, float default_value = 0);
    /// Adds a state playing `clip` (tidied); the first state added is the default.
    int add_state(std::string name, Clip clip, float speed = 1);
    void set_default_state(std::string_view name);

    /// A transition between two states; the reference is valid until the next add_*.
    AnimatorTransition& add_transition(std::string_view from, std::string_view to);
    /// A transition from any state.
    AnimatorTransition& add_any_state_transition(std::string_view to);
    /// Adds a condition on the named parameter to `t`.
    void add_condition(AnimatorTransition& t, std::string_view parameter, ConditionMode mode,
                       float threshold = 0);

    int find_state(std::string_view name) const;
    int find_parameter(std::string_view name) const;
    int default_state() const { return default_state_; }

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// Any-state transitions, in priority order (indices into transitions()).
    const std::vector<int>& any_state_transitions() const { return any_state_; }
    /// Every transform path animated by some state's clip, each once.
    const std::vector<std::string>& bone_paths() const { return bone_paths_; }

    /// A controller from data; nullptr (reported) when it has no usable state. `where` names the
    /// source in reports ("content/species/anky.json").
    static std::shared_ptr<AnimatorController> from_json(const nlohmann::json& data, std::string_view where);
    static std::shared_ptr<AnimatorController> from_json_text(std::string_view text, std::string_view where);

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> any_state_;
    std::vector<std::string> bone_paths_;
    int default_state_ = -1;
    std::string source_ = "animator controller"; ///< names the data in reports
};

/// The hash stored with state names (FNV-1a, 32 bits).
uint32_t animator_name_hash(std::string_view name);

} // namespace tf
