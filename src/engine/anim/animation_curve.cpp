/*
 * Builds, evaluates and serialises keyframe curves. Every way of adding keys keeps them ordered by
 * time, and evaluation depends on that order for its binary search. The text codec writes all four
 * numbers of a key and reads back through the sorting constructor.
 */
#include "engine/anim/animation_curve.hpp"

#include <algorithm>

#include "engine/core/format.hpp"

namespace tf {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, so such a pair between the ends
    // makes a jump whose later key wins at that exact time.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float time_start, float value_start, float time_end, float value_end) {
    const float span = time_end - time_start;
    // Two points at the same time get slope 0 instead of a division by zero; (0, 0) to (2, 10)
    // gives slope 5.
    const float slope = span != 0 ? (value_end - value_start) / span : 0;
    return AnimationCurve({{time_start, value_start, slope, slope}, {time_end, value_end, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float time_start, float time_end, float value) {
    return AnimationCurve({{time_start, value, 0, 0}, {time_end, value, 0, 0}});
}

void AnimationCurve::add_key(Keyframe key) {
    // Inserting after keys of equal time matches the order the constructor would give.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above leave a time strictly between the first and last keys, so a key exists
    // on both sides of it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
    // flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
}

namespace {

// "(a, b, ...)" -> its items at depth 0, or nullopt when the text is not parenthesised.
std::optional<std::vector<std::string>> split_parenthesised(std::string_view s) {
    std::string t = trim(s);
    if (t.size() < 2 || t.front() != '(' || t.back() != ')') return std::nullopt;
    t = t.substr(1, t.size() - 2);
    std::vector<std::string> out;
    // Empty parentheses give no items rather than one empty item, which lets "()" read as an empty
    // curve.
    if (trim(t).empty()) return out;
    int depth = 0;
    std::string cur;
    for (char ch : t) {
        if (ch == '(') ++depth;
        // Rejects text whose outer parentheses do not pair with each other, such as "(1), (2)".
        if (ch == ')' && --depth < 0) return std::nullopt;
        if (ch == ',' && depth == 0) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (depth != 0) return std::nullopt;
    out.push_back(trim(cur));
    return out;
}

} // namespace

std::string FieldCodec<AnimationCurve>::to_text(const AnimationCurve& c) {
    std::string out = "(";
    for (size_t i = 0; i < c.keys().size(); ++i) {
        const Keyframe& k = c.keys()[i];
        if (i) out += ", ";
        out += "(" + format_number(k.time) + ", " + format_number(k.value) + ", " +
               format_number(k.in_tangent) + ", " + format_number(k.out_tangent) + ")";
    }
    return out + ")";
}

bool FieldCodec<AnimationCurve>::from_text(std::string_view s, AnimationCurve& c) {
    auto items = split_parenthesised(s);
    if (!items) return false;
    std::vector<Keyframe> keys;
    for (const std::string& item : *items) {
        auto parts = split_parenthesised(item);
        // With two numbers the tangents keep the zeros that v starts with.
        if (!parts || (parts->size() != 2 && parts->size() != 4)) return false;
        float v[4] = {};
        for (size_t i = 0; i < parts->size(); ++i) {
            auto f = parse_float((*parts)[i]);
            if (!f) return false;
            v[i] = *f;
        }
        keys.push_back({v[0], v[1], v[2], v[3]});
    }
    // Assigned only after every key has parsed, so a failure leaves the caller's curve as it was.
    c = AnimationCurve(std::move(keys));
    return true;
}

} // namespace tf
