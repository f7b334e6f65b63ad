// Controller data format (JSON):
//
//   { "parameters": [ { "name": "AnimCount", "type": "int", "default": 0 },
//                     { "name": "twohanded", "type": "bool", "default": false },
//                     { "name": "Jump", "type": "trigger" } ],
//     "states": [ { "name": "Idle", "speed": 1, "clip": { "length": 2, "loop": true, "tracks": [] } } ],
//     "default_state": "Idle",
//     "transitions": [ { "from": "Idle", "to": "Walk",            (or "any_state": true instead of "from")
//                        "conditions": [ { "parameter": "AnimCount", "mode": "equals", "threshold": 1 } ],
//                        "has_exit_time": false, "exit_time": 1, "duration": 0.25,
//                        "fixed_duration": true, "offset": 0, "can_transition_to_self": true } ] }
//
// Types: "float", "int", "bool", "trigger". Modes: "if", "if_not", "greater", "less", "equals",
// "not_equal". Everything but the names has a default; "default_state" defaults to the first state.

#include "engine/anim/animator_controller.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace tf {

// Builds the tables of a state machine, either through the add_* methods or from JSON, which
// from_json feeds through those same methods. Names are looked up once, when a transition or
// condition is added, and stored as indices, so parameters and states must be in place before
// whatever refers to them. Entries are appended and not removed, which keeps earlier indices
// valid. Bad input is reported and then dropped, given a default, or stored with index -1 so that
// later code can tell it is unusable. Each added clip also contributes its track paths to one list
// shared by the states.
uint32_t animator_name_hash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would flip the upper 24 bits and make hashes differ between platforms.
        h ^= static_cast<uint8_t>(c);
        // Unsigned overflow wraps modulo 2^32, as the hash needs. The name "a" gives 0x811C9DC5 ^
        // 0x61 = 0x811C9DA4, and the product wraps to 0xE40C292C.
        h *= 16777619u;
    }
    return h;
}

// Returns the index of the new parameter, or of the existing one when the name is taken; in that
// case the new type and default are ignored, so the caller may get a parameter of another type.
int AnimatorController::add_parameter(std::string name, ParameterType type, float default_value) {
    if (int existing = find_parameter(name); existing >= 0) {
        report_bad_data(source_, "parameter '" + name + "' is defined twice; keeping the first");
        return existing;
    }
    // Must come before the conversion below, since lround has no usable result for infinity or
    // NaN.
    if (!std::isfinite(default_value)) {
        report_bad_data(source_, "parameter '" + name + "' default must be finite; using 0");
        default_value = 0;
    }
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    // Only the field that matches the type receives the default; the others stay zero or false. A
    // trigger has no field of its own, so a default given for it is dropped.
    p.default_float = type == ParameterType::Float ? default_value : 0;
    // Rounds to the nearest whole number with halves away from zero, so 2.5 becomes 3 and -2.5
    // becomes -3, where a plain cast would give 2 and -2.
    p.default_int = type == ParameterType::Int ? static_cast<int>(std::lround(default_value)) : 0;
    p.default_bool = type == ParameterType::Bool && default_value != 0;
    parameters_.push_back(std::move(p));
    return static_cast<int>(parameters_.size()) - 1;
}

// Returns the index of the state, or of the existing one when the name is taken, in which case the
// new clip and speed are discarded. Speed may be zero or negative; only values that are not finite
// are replaced.
int AnimatorController::add_state(std::string name, Clip clip, float speed) {
    if (int existing = find_state(name); existing >= 0) {
        report_bad_data(source_, "state '" + name + "' is defined twice; keeping the first");
        return existing;
    }
    if (!std::isfinite(speed)) {
        report_bad_data(source_, "state '" + name + "' speed must be finite; using 1");
        speed = 1;
    }
    // Clips built in code have not been through clip_from_json, so tidying here gives every stored
    // clip a positive length and sorted keys.
    tidy_clip(clip, source_ + " state '" + name + "'");
    AnimatorState s;
    s.name = std::move(name);
    s.name_hash = animator_name_hash(s.name);
    s.speed = speed;
    // Gives each track the index of its path in the shared list, adding the path on first sight.
    // If the first state animates "root" and "root/spine0" and the second "root/spine0" and
    // "head", their track_bones are {0, 1} and {1, 2}, and bone_paths_ holds three entries.
    for (const Track& tr : clip.tracks) {
        int bone = -1;
        for (size_t i = 0; i < bone_paths_.size(); ++i)
            if (bone_paths_[i] == tr.path) bone = static_cast<int>(i);
        if (bone < 0) {
            bone = static_cast<int>(bone_paths_.size());
            bone_paths_.push_back(tr.path);
        }
        // One entry per track, in track order: track_bones[i] belongs to clip.tracks[i], so the
        // two lists must change together.
        s.track_bones.push_back(bone);
    }
    // Moved only now, because the loop above still reads the clip's tracks.
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
    if (default_state_ < 0) default_state_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

// An unknown name leaves the earlier choice in place, which is the first state unless another was
// set.
void AnimatorController::set_default_state(std::string_view name) {
    int s = find_state(name);
    if (s < 0)
        report_bad_data(source_, "default state '" + std::string(name) + "' does not exist");
    else
        default_state_ = s;
}

// Stores the transition even when a name is unknown, so the caller always gets a reference to fill
// in. That reference points into transitions_, and the next added transition may reallocate it.
AnimatorTransition& AnimatorController::add_transition(std::string_view from, std::string_view to) {
    AnimatorTransition t;
    t.from = find_state(from);
    t.to = find_state(to);
    if (t.from < 0 || t.to < 0) {
        report_bad_data(source_, "transition " + std::string(from) + " -> " + std::string(to) +
                                     " names an unknown state; it never fires");
        // With an unknown source, from is -1, the same value an any-state transition has. Clearing
        // the target too keeps the entry inert, and it is not added to any_state_ either.
        t.to = -1;
    }
    transitions_.push_back(std::move(t));
    const int index = static_cast<int>(transitions_.size()) - 1;
    // The order of adding is the priority order within the source state. A transition with a known
    // source but an unknown target is still listed here, so code walking the list must check for
    // to being -1.
    if (transitions_.back().from >= 0) states_[transitions_.back().from].transitions.push_back(index);
    return transitions_.back();
}

// Leaves from at -1 and lists the transition in any_state_ instead of under a state; the order of
// adding is again the priority order.
AnimatorTransition& AnimatorController::add_any_state_transition(std::string_view to) {
    AnimatorTransition t;
    t.to = find_state(to);
    if (t.to < 0)
        report_bad_data(source_, "transition from any state to " + std::string(to) +
                                     " names an unknown state; it never fires");
    transitions_.push_back(std::move(t));
    any_state_.push_back(static_cast<int>(transitions_.size()) - 1);
    return transitions_.back();
}

// Appends a condition in every case, even an unusable one, which gets parameter -1. Leaving it out
// would loosen the transition: with its only condition missing, nothing would hold it back.
void AnimatorController::add_condition(AnimatorTransition& t, std::string_view parameter, ConditionMode mode,
                                       float threshold) {
    AnimatorCondition c;
    c.parameter = find_parameter(parameter);
    c.mode = mode;
    c.threshold = std::isfinite(threshold) ? threshold : 0;
    if (c.parameter < 0) {
        report_bad_data(source_, "condition on unknown parameter '" + std::string(parameter) +
                                     "'; its transition never fires");
    } else {
        const ParameterType type = parameters_[c.parameter].type;
        const bool is_flag = type == ParameterType::Bool || type == ParameterType::Trigger;
        const bool flag_mode = mode == ConditionMode::If || mode == ConditionMode::IfNot;
        const bool eq_mode = mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
        // Flags go with If and IfNot only, numbers with the other modes, and equality with ints
        // only. A bool with Greater fails the first test, a float with Equals fails the second,
        // and an int with Equals passes both.
        if (is_flag != flag_mode || (eq_mode && type != ParameterType::Int)) {
            report_bad_data(source_, "condition mode does not suit parameter '" + std::string(parameter) +
                                         "'; its transition never fires");
            c.parameter = -1;
        }
    }
    t.conditions.push_back(c);
}

// Exact, case-sensitive linear search. add_state refuses duplicates, so at most one state can
// match.
int AnimatorController::find_state(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::find_parameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- data -----------------------------------------------------------------------------------

namespace {

using nlohmann::json;

// Reads an optional member of a given kind; wrong kinds are reported and leave `out` alone.
bool read_number(const json& obj, const char* key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (!it->is_number()) {
        report_bad_data(where, std::string(key) + " must be a number");
        return false;
    }
    out = it->get<float>();
    return true;
}

void read_bool(const json& obj, const char* key, bool& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        report_bad_data(where, std::string(key) + " must be true or false");
}

// Unlike the two readers above, this one reports a missing member as well, because a name has no
// default to fall back on.
std::optional<std::string> read_name(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) {
        report_bad_data(where, std::string(key) + " must be text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

} // namespace

// Reads parameters, then states, then the default state, then transitions, because each later part
// looks up names from the earlier ones. Returns nullptr only when the data is not an object or
// yields no state; smaller mistakes cost just the entry or value concerned.
std::shared_ptr<AnimatorController> AnimatorController::from_json(const nlohmann::json& data,
                                                                  std::string_view where) {
    const std::string at(where);
    if (!data.is_object()) {
        report_bad_data(at, "an animator controller must be an object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->source_ = at;

    if (auto it = data.find("parameters"); it != data.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            const std::string w = at + " parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) {
                report_bad_data(w, "must be an object");
                continue;
            }
            auto name = read_name(p, "name", w);
            auto type_name = read_name(p, "type", w);
            if (!name || !type_name) continue;
            ParameterType type;
            if (*type_name == "float")
                type = ParameterType::Float;
            else if (*type_name == "int")
                type = ParameterType::Int;
            else if (*type_name == "bool")
                type = ParameterType::Bool;
            else if (*type_name == "trigger")
                type = ParameterType::Trigger;
            else {
                report_bad_data(w, "type must be float, int, bool or trigger");
                continue;
            }
            float def = 0;
            // Both notations work for each type, as they meet in one float: true becomes 1, which
            // add_parameter turns back into true for a bool and into 1 for an int.
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean())
                    def = d->get<bool>() ? 1.0f : 0.0f;
                else if (d->is_number())
                    def = d->get<float>();
                else
                    report_bad_data(w, "default must be a number or true/false");
            }
            c->add_parameter(*name, type, def);
        }
    } else if (it != data.end()) {
        report_bad_data(at, "parameters must be a list");
    }

    if (auto it = data.find("states"); it != data.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& s = (*it)[i];
            const std::string w = at + " states[" + std::to_string(i) + "]";
            if (!s.is_object()) {
                report_bad_data(w, "must be an object");
                continue;
            }
            auto name = read_name(s, "name", w);
            if (!name) continue;
            float speed = 1;
            read_number(s, "speed", speed, w);
            Clip clip;
            // Without a readable clip the state keeps a default-constructed one, so transitions
            // naming the state still resolve.
            if (auto cl = s.find("clip"); cl != s.end()) {
                if (auto parsed = clip_from_json(*cl, w + " clip")) clip = std::move(*parsed);
            }
            if (clip.name.empty()) clip.name = *name;
            c->add_state(*name, std::move(clip), speed);
        }
    }
    // Also catches a "states" member that is missing or not a list, which is why the block above
    // has no report for that.
    if (c->states_.empty()) {
        report_bad_data(at, "an animator controller needs at least one state");
        return nullptr;
    }
    if (auto it = data.find("default_state"); it != data.end()) {
        if (it->is_string())
            c->set_default_state(it->get<std::string>());
        else
            report_bad_data(at, "default_state must be text");
    }

    if (auto it = data.find("transitions"); it != data.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& t = (*it)[i];
            const std::string w = at + " transitions[" + std::to_string(i) + "]";
            if (!t.is_object()) {
                report_bad_data(w, "must be an object");
                continue;
            }
            auto to = read_name(t, "to", w);
            if (!to) continue;
            bool any = false;
            read_bool(t, "any_state", any, w);
            // Points into transitions_, so it holds only until another transition is added;
            // everything for this entry is read before the loop moves on.
            AnimatorTransition* tr = nullptr;
            if (any) {
                tr = &c->add_any_state_transition(*to);
            } else {
                auto from = read_name(t, "from", w);
                if (!from) continue;
                tr = &c->add_transition(*from, *to);
            }
            read_bool(t, "has_exit_time", tr->has_exit_time, w);
            read_number(t, "exit_time", tr->exit_time, w);
            read_number(t, "duration", tr->duration, w);
            read_bool(t, "fixed_duration", tr->fixed_duration, w);
            read_number(t, "offset", tr->offset, w);
            read_bool(t, "can_transition_to_self", tr->can_transition_to_self, w);
            // A JSON number is read as a double and may become infinite when narrowed to float, so
            // the values are checked after reading.
            if (!std::isfinite(tr->exit_time) || !std::isfinite(tr->duration) || !std::isfinite(tr->offset)) {
                report_bad_data(w, "times must be finite; the transition never fires");
                tr->to = -1;
            }
            if (auto conds = t.find("conditions"); conds != t.end()) {
                if (!conds->is_array()) {
                    report_bad_data(w, "conditions must be a list; the transition never fires");
                    tr->to = -1;
                    continue;
                }
                for (const json& cd : *conds) {
                    auto param = cd.is_object() ? read_name(cd, "parameter", w + " condition") : std::nullopt;
                    auto mode_name = cd.is_object() ? read_name(cd, "mode", w + " condition") : std::nullopt;
                    static const std::pair<const char*, ConditionMode> modes[] = {
                        {"if", ConditionMode::If},           {"if_not", ConditionMode::IfNot},
                        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                        {"equals", ConditionMode::Equals},   {"not_equal", ConditionMode::NotEqual},
                    };
                    // Stays empty when the name matches no table entry, which the check below
                    // treats like a missing one.
                    std::optional<ConditionMode> mode;
                    if (mode_name)
                        for (auto& [n, m] : modes)
                            if (*mode_name == n) mode = m;
                    if (!param || !mode) {
                        if (mode_name && !mode)
                            report_bad_data(w, "unknown condition mode '" + *mode_name + "'");
                        tr->to = -1; // a condition we cannot read must not be left out
                        continue;
                    }
                    float threshold = 0;
                    read_number(cd, "threshold", threshold, w + " condition");
                    // Appends to this transition's own conditions and does not grow transitions_,
                    // so tr stays valid through the loop.
                    c->add_condition(*tr, *param, *mode, threshold);
                }
            }
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::from_json_text(std::string_view text,
                                                                       std::string_view where) {
    // The last argument turns exceptions off, so malformed text gives a discarded value to test
    // for instead of a throw.
    json data = json::parse(text, nullptr, false);
    if (data.is_discarded()) {
        report_bad_data(where, "not valid JSON");
        return nullptr;
    }
    return from_json(data, where);
}

} // namespace tf
