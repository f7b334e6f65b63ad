#pragma once
// AnimationCurve: a scalar curve through keyframes, evaluated with cubic Hermite segments.
//
//   Keyframe            time, value, in_tangent, out_tangent (slopes, value per unit of time)
//   evaluate(t)         the value at t; before the first key the first value, after the last key
//                       the last value (clamped ends); an empty curve is 0, one key is constant
//   linear(...)         a straight segment between two points (tangents set to its slope)
//   text form           "((t, v, in, out), (t, v, in, out))"; a key may leave out its tangents
//                       "(t, v)" (flat); "()" is empty. Keys are kept sorted by time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/field_codec.hpp"

namespace tf {

struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;  ///< slope arriving at the key
    float out_tangent = 0; ///< slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve linear(float time_start, float value_start, float time_end, float value_end);
    static AnimationCurve constant(float time_start, float time_end, float value);

    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    void add_key(Keyframe key);
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

template <> struct FieldCodec<AnimationCurve> {
    static std::string to_text(const AnimationCurve& c);
    static bool from_text(std::string_view s, AnimationCurve& c);
};

} // namespace tf
