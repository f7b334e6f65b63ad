/*
 * Runs a state machine over animation clips and writes the resulting pose to child transforms.
 * Callers set parameters; each step moves the state clocks, tests transitions against those
 * parameters when no blend is running, and then poses the bones. A state index of -1 means none,
 * and a blend is in progress exactly while the next state is set. Parameter values are stored in
 * the controller's order, so one index serves both lists. Bones are looked up at the first pose
 * after a controller is set, which is also when their rest values are captured.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {
namespace {

// Marks which channels of a bone were sampled in a pose, and by which of the two states, so that
// blending and restoring know what to start from.
enum BoneFlags : uint8_t { CurPos = 1, CurRot = 2, NextPos = 4, NextRot = 8 };

} // namespace

TF_REGISTER(Animator) {
    r.field("speed", &Animator::speed);
    r.field("keep_state_on_disable", &Animator::keep_state_on_disable);
    r.getter("current_state",
             [](const Animator& a) { return std::string(a.get_current_state_info(0).name); });
    r.getter("next_state", [](const Animator& a) { return std::string(a.get_next_state_info(0).name); });
}

Animator::Animator() = default;
Animator::~Animator() = default;

// Clearing the bones makes the next pose bind again to the new controller's paths. The reset comes
// after the assignment because it reads defaults and the start state from the new controller.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bound_ = false;
    bones_.clear();
    reset();
}

// Rebuilds the parameter values in controller order and drops any blend. Without a controller the
// value list stays empty and there is no current state, which the setters by index and the step
// both check for.
void Animator::reset() {
    params_.clear();
    current_ = -1;
    next_ = -1;
    current_time_ = next_time_ = blend_elapsed_ = blend_duration_ = 0;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        Value v;
        v.f = p.default_float;
        v.i = p.default_int;
        v.b = p.default_bool;
        params_.push_back(v);
    }
    current_ = controller_->default_state();
}

void Animator::on_enable() {
    // Resets only when coming back from a disable, so values set before the first enable survive
    // it.
    if (was_disabled_ && !keep_state_on_disable) reset();
    was_disabled_ = false;
    animation_system(game_object().engine()).add(*this);
}

void Animator::on_disable() {
    was_disabled_ = true;
    // Asks for an existing system instead of using animation_system(), which would create one just
    // to leave it.
    if (auto* s = game_object().engine().system<AnimationSystem>()) s->remove(*this);
}

// ---- parameters -----------------------------------------------------------------------------

void Animator::complain(std::string_view name, const char* what) const {
    // Each name is reported once, whatever the message, so a bad name used every frame does not
    // flood the log.
    if (std::find(complained_.begin(), complained_.end(), name) != complained_.end()) return;
    complained_.emplace_back(name);
    report_bad_data("Animator on " + game_object().name(),
                    std::string(what) + " '" + std::string(name) + "'");
}

int Animator::parameter_index(std::string_view name) const {
    return controller_ ? controller_->find_parameter(name) : -1;
}

// Turns a name into an index usable in both the controller's parameters and params_, or reports
// the problem and returns -1. Bool and Trigger are accepted for each other because both live in
// the same flag of the value.
int Animator::lookup(std::string_view name, ParameterType type) const {
    if (!controller_) {
        complain(name, "has no controller; ignored parameter");
        return -1;
    }
    const int i = controller_->find_parameter(name);
    if (i < 0) {
        complain(name, "has no parameter");
        return -1;
    }
    const ParameterType actual = controller_->parameters()[i].type;
    const bool flags = (actual == ParameterType::Bool || actual == ParameterType::Trigger) &&
                       (type == ParameterType::Bool || type == ParameterType::Trigger);
    if (actual != type && !flags) {
        complain(name, "used with the wrong type: parameter");
        return -1;
    }
    return i;
}

void Animator::set_integer(std::string_view name, int value) {
    if (int i = lookup(name, ParameterType::Int); i >= 0) params_[i].i = value;
}
void Animator::set_integer(int index, int value) {
    // An index out of range is ignored without a report, so a -1 from parameter_index can be
    // passed straight in. The test also covers a missing controller, since the value list is then
    // empty.
    if (index < 0 || index >= static_cast<int>(params_.size())) return;
    if (controller_->parameters()[index].type != ParameterType::Int)
        return complain(controller_->parameters()[index].name, "used with the wrong type: parameter");
    params_[index].i = value;
}
void Animator::set_bool(std::string_view name, bool value) {
    if (int i = lookup(name, ParameterType::Bool); i >= 0) params_[i].b = value;
}
void Animator::set_bool(int index, bool value) {
    if (index < 0 || index >= static_cast<int>(params_.size())) return;
    const ParameterType t = controller_->parameters()[index].type;
    if (t != ParameterType::Bool && t != ParameterType::Trigger)
        return complain(controller_->parameters()[index].name, "used with the wrong type: parameter");
    params_[index].b = value;
}
void Animator::set_float(std::string_view name, float value) {
    if (!std::isfinite(value)) return complain(name, "was given a number that is not finite for");
    if (int i = lookup(name, ParameterType::Float); i >= 0) params_[i].f = value;
}
void Animator::set_float(int index, float value) {
    if (index < 0 || index >= static_cast<int>(params_.size())) return;
    if (controller_->parameters()[index].type != ParameterType::Float || !std::isfinite(value))
        return complain(controller_->parameters()[index].name, "was given a bad value for");
    params_[index].f = value;
}
// Moves the parameter toward the value a little per call. The velocity is kept beside the
// parameter between calls, so callers repeat the call to get there.
void Animator::set_float(std::string_view name, float value, float damp_time, float dt) {
    if (!std::isfinite(value) || !std::isfinite(damp_time) || !std::isfinite(dt))
        return complain(name, "was given a number that is not finite for");
    int i = lookup(name, ParameterType::Float);
    if (i < 0) return;
    Value& v = params_[i];
    if (damp_time <= 0) {
        v.f = value;
        // Setting the value directly also clears the velocity, so a later damped call starts from
        // rest.
        v.velocity = 0;
        return;
    }
    v.f = mathf::smooth_damp(v.f, value, v.velocity, damp_time, mathf::infinity, dt);
}
// The flag stays raised until a transition that tests it is taken or something clears it; time
// alone does not lower it.
void Animator::set_trigger(std::string_view name) {
    if (int i = lookup(name, ParameterType::Trigger); i >= 0) params_[i].b = true;
}
void Animator::reset_trigger(std::string_view name) {
    if (int i = lookup(name, ParameterType::Trigger); i >= 0) params_[i].b = false;
}
int Animator::get_integer(std::string_view name) const {
    int i = lookup(name, ParameterType::Int);
    return i >= 0 ? params_[i].i : 0;
}
bool Animator::get_bool(std::string_view name) const {
    int i = lookup(name, ParameterType::Bool);
    return i >= 0 && params_[i].b;
}
float Animator::get_float(std::string_view name) const {
    int i = lookup(name, ParameterType::Float);
    return i >= 0 ? params_[i].f : 0;
}

// ---- states ---------------------------------------------------------------------------------

bool Animator::check_layer(int layer) const {
    // There is a single layer, numbered 0. Passing this test also guarantees a controller and a
    // valid current state, which info() relies on when it indexes the states.
    return layer == 0 && controller_ && current_ >= 0;
}

AnimatorStateInfo Animator::info(int state, float time) const {
    const AnimatorState& s = controller_->states()[state];
    AnimatorStateInfo out;
    out.state = state;
    out.name = s.name;
    out.name_hash = s.name_hash;
    out.length = s.clip.length;
    // The time is not wrapped here: 5 s into a looping 2 s clip reads 2.5, meaning two full loops
    // and a half.
    out.normalized_time = time / s.clip.length;
    out.speed = s.speed;
    out.loop = s.clip.loop;
    return out;
}

AnimatorStateInfo Animator::get_current_state_info(int layer) const {
    return check_layer(layer) ? info(current_, current_time_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::get_next_state_info(int layer) const {
    return check_layer(layer) && next_ >= 0 ? info(next_, next_time_) : AnimatorStateInfo{};
}

bool Animator::is_in_transition(int layer) const {
    return check_layer(layer) && next_ >= 0;
}

// Jumps to the state at once and drops any blend. Layers -1 and 0 both mean the only layer.
void Animator::play(std::string_view state, int layer, float normalized_time) {
    if (layer != -1 && layer != 0) return complain(state, "has only layer 0; cannot play");
    const int s = controller_ ? controller_->find_state(state) : -1;
    if (s < 0) return complain(state, "has no state");
    next_ = -1;
    blend_elapsed_ = blend_duration_ = 0;
    const float len = controller_->states()[s].clip.length;
    // A time that is not finite means none was asked for: a state already playing keeps its clock,
    // another starts at 0. A finite one is a fraction of the clip, so 0.25 of a 4 s clip starts at
    // 1 s. The comparison needs the old current_, so that is assigned last.
    if (std::isfinite(normalized_time))
        current_time_ = normalized_time * len;
    else if (s != current_)
        current_time_ = 0;
    current_ = s;
}

void Animator::cross_fade(std::string_view state, float normalized_duration, int layer,
                          float normalized_time) {
    if (!controller_ || current_ < 0) return complain(state, "has no controller; cannot cross-fade to");
    // The duration is a fraction of the current state's clip, not the target's: 0.25 while a 2 s
    // clip plays makes a 0.5 s blend.
    cross_fade_in_fixed_time(state, normalized_duration * controller_->states()[current_].clip.length, layer,
                             normalized_time);
}

void Animator::cross_fade_in_fixed_time(std::string_view state, float seconds, int layer,
                                        float normalized_time) {
    if (layer != -1 && layer != 0) return complain(state, "has only layer 0; cannot cross-fade to");
    const int s = controller_ ? controller_->find_state(state) : -1;
    if (s < 0) return complain(state, "has no state");
    if (!std::isfinite(seconds) || !std::isfinite(normalized_time))
        return complain(state, "was given a time that is not finite for");
    start_transition(s, seconds, normalized_time);
}

// ---- the step -------------------------------------------------------------------------------

bool Animator::holds(const AnimatorCondition& c) const {
    // A condition without a parameter index never holds, which blocks its whole transition.
    if (c.parameter < 0) return false;
    const Value& v = params_[c.parameter];
    const bool is_int = controller_->parameters()[c.parameter].type == ParameterType::Int;
    switch (c.mode) {
    case ConditionMode::If:
        return v.b;
    case ConditionMode::IfNot:
        return !v.b;
    case ConditionMode::Greater:
        return is_int ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold;
    case ConditionMode::Less:
        return is_int ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold;
    case ConditionMode::Equals:
        // Equality compares integers, with the threshold rounded to the nearest one, so a stored
        // 1.9999 matches 2.
        return v.i == static_cast<int>(std::lround(c.threshold));
    case ConditionMode::NotEqual:
        return v.i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// Takes the normalized times before and after the step, neither of them wrapped. A clip that does
// not loop, or an exit time of 1 or more, is compared with total playing time, so 2 means after
// two full plays.
bool Animator::exit_reached(const AnimatorTransition& t, float p0, float p1) const {
    const AnimatorState& s = controller_->states()[current_];
    if (!s.clip.loop || t.exit_time >= 1) return p1 >= t.exit_time;
    const float frac = p1 - std::floor(p1);
    // The second test catches a step that passes the exit point and wraps. With exit 0.9 and a
    // step from 1.8 to 2.05 the fraction is only 0.05, but floor(1.15) = 1 exceeds floor(0.9) = 0,
    // so the exit counts as reached.
    return frac >= t.exit_time || std::floor(p1 - t.exit_time) > std::floor(p0 - t.exit_time);
}

bool Animator::try_transition(int index, float p0, float p1) {
    const AnimatorTransition& t = controller_->transitions()[index];
    if (t.to < 0) return false;
    // A negative from marks a transition open to any state. Without this test a condition that
    // stays true would restart its own target state again and again.
    if (t.from < 0 && t.to == current_ && !t.can_transition_to_self) return false;
    if (!t.has_exit_time && t.conditions.empty()) return false; // nothing would ever hold it back
    if (t.has_exit_time && !exit_reached(t, p0, p1)) return false;
    for (const AnimatorCondition& c : t.conditions)
        if (!holds(c)) return false;
    // Triggers are used up only once every condition has held, so a transition that fails leaves
    // them for the next candidate. The checks above also ensure that no index here is negative.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters()[c.parameter].type == ParameterType::Trigger)
            params_[c.parameter].b = false;
    // A duration that is not fixed counts in lengths of the state being left, so it is worked out
    // before start_transition can change current_.
    const float source_length = controller_->states()[current_].clip.length;
    start_transition(t.to, t.fixed_duration ? t.duration : t.duration * source_length, t.offset);
    return true;
}

// Replaces any blend in progress; current_ stays the source until the blend finishes. The offset
// is a fraction of the target's clip.
void Animator::start_transition(int to, float duration_seconds, float offset_normalized) {
    next_ = to;
    next_time_ = offset_normalized * controller_->states()[to].clip.length;
    blend_elapsed_ = 0;
    blend_duration_ = duration_seconds;
    // Written as a negation so that NaN, like zero or a negative duration, switches at once
    // instead of leaving a blend that could never end.
    if (!(duration_seconds > 0)) finish_transition();
}

// Hands the next state's clock over with it, so the clip continues where the blend had brought it.
// Its index must be copied before next_ is cleared.
void Animator::finish_transition() {
    current_ = next_;
    current_time_ = next_time_;
    next_ = -1;
    blend_elapsed_ = blend_duration_ = 0;
}

// The caller has already scaled dt by the animator's speed; each state's own speed is applied on
// top of that.
void Animator::advance(float dt) {
    if (!controller_ || current_ < 0) return;
    const std::vector<AnimatorState>& states = controller_->states();
    // Both clocks run during a blend and no transition is tested, so a trigger raised now waits
    // until a step that starts without a blend.
    if (next_ >= 0) {
        current_time_ += dt * states[current_].speed;
        next_time_ += dt * states[next_].speed;
        blend_elapsed_ += dt;
        if (blend_elapsed_ >= blend_duration_) finish_transition();
    } else {
        const AnimatorState& s = states[current_];
        const float p0 = current_time_ / s.clip.length;
        current_time_ += dt * s.speed;
        const float p1 = current_time_ / s.clip.length;
        bool moved = false;
        // Transitions from any state go first and the state's own are tried only if none fired, so
        // at most one is taken per step. List order decides between candidates that are both
        // ready.
        for (int t : controller_->any_state_transitions())
            if ((moved = try_transition(t, p0, p1))) break;
        if (!moved)
            for (int t : s.transitions)
                if (try_transition(t, p0, p1)) break;
    }
    // Posing comes last so that it shows the state and clocks this step ended with.
    if (!controller_->bone_paths().empty()) pose();
}

// ---- bones ----------------------------------------------------------------------------------

void Animator::bind() {
    const std::vector<std::string>& paths = controller_->bone_paths();
    // One entry per path, even for paths not found: tracks refer to bones by index, so the entries
    // must stay aligned. A missing bone keeps an empty object and is skipped when the pose is
    // written.
    bones_.assign(paths.size(), Bone{});
    for (size_t i = 0; i < paths.size(); ++i) {
        Transform* t = transform().find(paths[i]);
        if (!t) {
            complain(paths[i], "has no child transform at path");
            continue;
        }
        bones_[i].object = &t->game_object();
        // The rest pose is whatever the transform holds now, so it has to be read before the first
        // pose is written over it.
        bones_[i].rest_position = t->local_position();
        bones_[i].rest_rotation = t->local_rotation();
    }
    bound_ = true;
}

void Animator::pose() {
    if (!bound_) bind();
    const std::vector<AnimatorState>& states = controller_->states();
    for (Bone& b : bones_)
        b.flags = 0;

    // Samples one state's tracks into the bones. The first pass stores the values; the blending
    // pass mixes from the current state's sample, or from the rest pose where that state has no
    // such channel. From x = 1 to x = 3 at weight 0.25 gives 1.5.
    auto sample_state = [&](const AnimatorState& s, float time, bool blend_in, float w) {
        const float ct = s.clip.wrap(time);
        for (size_t k = 0; k < s.clip.tracks.size(); ++k) {
            const Track& tr = s.clip.tracks[k];
            Bone& b = bones_[static_cast<size_t>(s.track_bones[k])];
            if (tr.has_position()) {
                const Vector3 p = sample(tr.position, ct);
                if (!blend_in) {
                    b.position = p;
                    b.flags |= CurPos;
                } else {
                    const Vector3 from = (b.flags & CurPos) ? b.position : b.rest_position;
                    b.position = from + (p - from) * w;
                    b.flags |= NextPos;
                }
            }
            if (tr.has_rotation()) {
                const Quaternion q = tr.rotation_at(ct);
                if (!blend_in) {
                    b.rotation = q;
                    b.flags |= CurRot;
                } else {
                    const Quaternion from = (b.flags & CurRot) ? b.rotation : b.rest_rotation;
                    b.rotation = Quaternion::slerp(from, q, w);
                    b.flags |= NextRot;
                }
            }
        }
    };

    // The current state must be sampled first, because the blending pass reads its values and
    // flags.
    sample_state(states[current_], current_time_, false, 0);
    if (next_ >= 0) {
        // The weight is the elapsed share of the blend, so 0.1 s of 0.4 s gives 0.25, and the test
        // keeps a zero duration out of the division.
        const float w = blend_duration_ > 0 ? std::clamp(blend_elapsed_ / blend_duration_, 0.0f, 1.0f) : 1.0f;
        sample_state(states[next_], next_time_, true, w);
        // What only the current state poses fades back toward the rest pose.
        for (Bone& b : bones_) {
            // At weight 0.25 a bone posed at x = 4 with its rest at 0 lands on 3.
            if ((b.flags & CurPos) && !(b.flags & NextPos))
                b.position = b.position + (b.rest_position - b.position) * w;
            if ((b.flags & CurRot) && !(b.flags & NextRot))
                b.rotation = Quaternion::slerp(b.rotation, b.rest_rotation, w);
        }
    }
    for (Bone& b : bones_) {
        // The previous flags show which channels were written last time. A bone posed neither then
        // nor now is left alone, so other code can move it without being overwritten.
        const uint8_t had = b.last_flags;
        b.last_flags = b.flags;
        if (!b.flags && !had) continue;
        GameObject* go = b.object.get();
        if (!go) continue;
        Transform& t = go->transform();
        // A channel no state poses any more goes back to its rest value, once.
        if (b.flags & (CurPos | NextPos))
            t.set_local_position(b.position);
        else if (had & (CurPos | NextPos))
            t.set_local_position(b.rest_position);
        if (b.flags & (CurRot | NextRot))
            t.set_local_rotation(b.rotation);
        else if (had & (CurRot | NextRot))
            t.set_local_rotation(b.rest_rotation);
    }
}

} // namespace tf
