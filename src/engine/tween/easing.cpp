/*
 * Maps a fraction t to an eased value, with the curve chosen by EaseType. All the arithmetic sits
 * in eased_change, which returns the change from the start; ease adds the start value to it, and
 * ease_unit is ease from 0 to 1. For callers that want a plain function pointer, a compile-time
 * table holds one instance of unit_curve per enumerator, and ease_curve picks from it. That table
 * and the table of names are both indexed by the enumerator's number, so their order must follow
 * EaseType. Nothing here keeps state between calls.
 */
#include "engine/tween/easing.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace tf {
namespace {

// The classic equations in the form tween packages usually ship them: c is the change end - start,
// every curve returns start + c * f(t). Computed in float like the rest of the tween code.
constexpr float pi = 3.14159265358979f;

// Four parabolas of the same steepness, joined where they reach c. As 7.5625 is 2.75 squared, the
// first arc gives c * 1 at t = 1 / 2.75. The second is centred on 1.5 / 2.75 with its low point at
// 0.75; at its edges the offset is 0.5 / 2.75, which adds 0.25 and gives c again. The low points
// 0.9375 and 0.984375 follow from the narrower arcs in the same way.
float out_bounce(float c, float t) {
    if (t < 1.0f / 2.75f) return c * (7.5625f * t * t);
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f);
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f);
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f);
}

// The out curve turned round in both time and value: at t = 0 it is c - out_bounce(c, 1) = 0, at t
// = 1 it is c - 0.
float in_bounce(float c, float t) {
    return c - out_bounce(c, 1.0f - t);
}

// Elastic curves use the period 0.3 and no explicit amplitude, so the amplitude is the change and
// the phase shift is a quarter period.
constexpr float elastic_period = 0.3f;
constexpr float elastic_shift = elastic_period / 4.0f;

float in_elastic(float c, float t) {
    // Without this test the curve would begin at about -0.0005 * c, because 2^-10 * sin is not yet
    // zero there.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return c;
    t -= 1.0f;
    return -(c * std::exp2(10.0f * t) * std::sin((t - elastic_shift) * (2.0f * pi) / elastic_period));
}

float out_elastic(float c, float t) {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return c;
    // At t = 0 the shift puts the sine at -1, so the formula itself starts at -c + c = 0. At t = 1
    // it would miss c by about 0.0005 * c, hence the exact return above.
    return c * std::exp2(-10.0f * t) * std::sin((t - elastic_shift) * (2.0f * pi) / elastic_period) + c;
}

float in_out_elastic(float c, float t) {
    if (t == 0.0f) return 0.0f;
    t *= 2.0f;
    // The end test compares with 2 because t has been doubled by now. Both halves give c / 2 in
    // the middle, where the sine is -1 and the power of two is 1.
    if (t == 2.0f) return c;
    if (t < 1.0f) {
        t -= 1.0f;
        return -0.5f *
               (c * std::exp2(10.0f * t) * std::sin((t - elastic_shift) * (2.0f * pi) / elastic_period));
    }
    t -= 1.0f;
    return c * std::exp2(-10.0f * t) * std::sin((t - elastic_shift) * (2.0f * pi) / elastic_period) * 0.5f +
           c;
}

// A decaying shake that is 0 at both ends. The phase term asin(0) is 0; kept in the form the curve
// is usually written so the shape is recognisable.
float punch(float amplitude, float t) {
    // The sine does not reach zero at t = 1: the formula would leave about 0.0008 of the amplitude
    // there.
    if (t == 0.0f || t == 1.0f) return 0.0f;
    constexpr float period = 0.3f;
    const float s = period / (2.0f * pi) * std::asin(0.0f);
    return amplitude * std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * pi) / period);
}

float spring(float t) {
    // Needed by the power below: a negative base with the exponent 2.2 gives NaN, so t must not
    // pass 1. The curve overshoots on its way; at t = 0.5 it is already about 1.05, and it comes
    // back to exactly 1 at the end.
    t = std::clamp(t, 0.0f, 1.0f);
    return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
           (1.0f + 1.2f * (1.0f - t));
}

// Sets how far the back curves overshoot: with this value InBack dips to about -0.1 * c near t =
// 0.42 before it rises.
constexpr float back_s = 1.70158f;

// The change c applied at fraction t, i.e. ease(type, 0, c, t).
inline float eased_change(EaseType type, float c, float t) {
    // t is a local copy that the cases rescale freely. The InOut polynomials double it, use the In
    // shape below 1 and a shifted Out shape from there on. InOutQuad at t = 0.75, for example:
    // doubled 1.5, shifted 0.5, then -c / 2 * (0.5 * -1.5 - 1) = 0.875 * c.
    switch (type) {
    case EaseType::InQuad:
        return c * t * t;
    case EaseType::OutQuad:
        return -c * t * (t - 2.0f);
    case EaseType::InOutQuad:
        t *= 2.0f;
        if (t < 1.0f) return c / 2.0f * t * t;
        t -= 1.0f;
        return -c / 2.0f * (t * (t - 2.0f) - 1.0f);
    case EaseType::InCubic:
        return c * t * t * t;
    case EaseType::OutCubic:
        t -= 1.0f;
        return c * (t * t * t + 1.0f);
    case EaseType::InOutCubic:
        t *= 2.0f;
        if (t < 1.0f) return c / 2.0f * t * t * t;
        // Shifting by 2 runs the second half from -1 to 0, so the cube climbs from -1 to 0 and the
        // result from c / 2 to c.
        t -= 2.0f;
        return c / 2.0f * (t * t * t + 2.0f);
    case EaseType::InQuart:
        return c * t * t * t * t;
    case EaseType::OutQuart:
        t -= 1.0f;
        return -c * (t * t * t * t - 1.0f);
    case EaseType::InOutQuart:
        t *= 2.0f;
        if (t < 1.0f) return c / 2.0f * t * t * t * t;
        t -= 2.0f;
        return -c / 2.0f * (t * t * t * t - 2.0f);
    case EaseType::InQuint:
        return c * t * t * t * t * t;
    case EaseType::OutQuint:
        t -= 1.0f;
        return c * (t * t * t * t * t + 1.0f);
    case EaseType::InOutQuint:
        t *= 2.0f;
        if (t < 1.0f) return c / 2.0f * t * t * t * t * t;
        t -= 2.0f;
        return c / 2.0f * (t * t * t * t * t + 2.0f);
    case EaseType::InSine:
        return -c * std::cos(t * (pi / 2.0f)) + c;
    case EaseType::OutSine:
        return c * std::sin(t * (pi / 2.0f));
    case EaseType::InOutSine:
        return -c / 2.0f * (std::cos(pi * t) - 1.0f);
    // The exponential curves only approach their ends (2^-10 away); like the original equations they
    // return the exact end values at t = 0 and t = 1 so a finished tween lands on its target.
    case EaseType::InExpo:
        if (t == 0.0f) return 0.0f;
        return c * std::exp2(10.0f * (t - 1.0f));
    case EaseType::OutExpo:
        if (t == 1.0f) return c;
        return c * (-std::exp2(-10.0f * t) + 1.0f);
    case EaseType::InOutExpo:
        if (t == 0.0f) return 0.0f;
        if (t == 1.0f) return c;
        t *= 2.0f;
        if (t < 1.0f) return c / 2.0f * std::exp2(10.0f * (t - 1.0f));
        t -= 1.0f;
        return c / 2.0f * (-std::exp2(-10.0f * t) + 2.0f);
    case EaseType::InCirc:
        return -c * (std::sqrt(1.0f - t * t) - 1.0f);
    case EaseType::OutCirc:
        t -= 1.0f;
        return c * std::sqrt(1.0f - t * t);
    case EaseType::InOutCirc:
        t *= 2.0f;
        if (t < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - t * t) - 1.0f);
        t -= 2.0f;
        return c / 2.0f * (std::sqrt(1.0f - t * t) + 1.0f);
    case EaseType::Linear:
        return c * t;
    case EaseType::Spring:
        return c * spring(t);
    case EaseType::InBounce:
        return in_bounce(c, t);
    case EaseType::OutBounce:
        return out_bounce(c, t);
    case EaseType::InOutBounce:
        // Each half plays a full bounce at half height. At t = 0.5 the second branch takes over
        // with out_bounce(c, 0) = 0 plus c / 2, so the halves meet.
        if (t < 0.5f) return in_bounce(c, t * 2.0f) * 0.5f;
        return out_bounce(c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f;
    case EaseType::InBack:
        return c * t * t * ((back_s + 1.0f) * t - back_s);
    case EaseType::OutBack:
        t -= 1.0f;
        return c * (t * t * ((back_s + 1.0f) * t + back_s) + 1.0f);
    case EaseType::InOutBack: {
        // Each half covers c / 2, which would halve the overshoot too; the larger factor keeps the
        // dip at about 0.1 * c.
        const float s = back_s * 1.525f;
        t *= 2.0f;
        if (t < 1.0f) return c / 2.0f * (t * t * ((s + 1.0f) * t - s));
        t -= 2.0f;
        return c / 2.0f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case EaseType::InElastic:
        return in_elastic(c, t);
    case EaseType::OutElastic:
        return out_elastic(c, t);
    case EaseType::InOutElastic:
        return in_out_elastic(c, t);
    case EaseType::Punch:
        return punch(c, t);
    }
    return c * t; // not reached for a valid enumerator; linear is the safe shape
}

// Indexed by the number of the EaseType. A new curve needs its name at the matching place: a
// missing entry would compile and leave an empty name at the end of the array.
constexpr std::array<std::string_view, ease_type_count> names = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

// One instance per curve: the switch in eased_change folds away.
template <int I> float unit_curve(float t) {
    return eased_change(static_cast<EaseType>(I), 1.0f, t);
}

// Expands to { &unit_curve<0>, &unit_curve<1>, ... } up to the last enumerator. The table is built
// at compile time, so it can be used during static initialisation as well.
template <int... I>
constexpr std::array<EaseCurve, sizeof...(I)> curve_table(std::integer_sequence<int, I...>) {
    return {&unit_curve<I>...};
}

constexpr std::array<EaseCurve, ease_type_count> curves =
    curve_table(std::make_integer_sequence<int, ease_type_count>{});

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // Equal lengths are required first, so "easeIn" does not match "easeInQuad" and the index
    // below fits both views.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char may hold;
        // hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

// For example InQuad from 10 to 20 at t = 0.5 is 10 + 10 * 0.25 = 12.5.
float ease(EaseType type, float start, float end, float t) {
    return start + eased_change(type, end - start, t);
}

float ease_unit(EaseType type, float t) {
    return ease(type, 0.0f, 1.0f, t);
}

EaseCurve ease_curve(EaseType type) {
    const int i = static_cast<int>(type);
    // An EaseType cast from a raw number can lie outside the table. It gets the linear curve, the
    // same answer eased_change falls back to, so the returned pointer is never null.
    if (i < 0 || i >= ease_type_count) return &unit_curve<static_cast<int>(EaseType::Linear)>;
    return curves[static_cast<std::size_t>(i)];
}

// Tries the names in order; the index of the match is the enumerator's number, so "EASEOUTQUAD"
// gives index 1, OutQuad.
std::optional<EaseType> ease_type_from_name(std::string_view name) {
    for (int i = 0; i < ease_type_count; ++i) {
        if (equal_ignoring_case(names[static_cast<std::size_t>(i)], name)) return static_cast<EaseType>(i);
    }
    return std::nullopt;
}

std::optional<EaseType> ease_type_from_int(int value) {
    if (value < 0 || value >= ease_type_count) return std::nullopt;
    return static_cast<EaseType>(value);
}

// The view refers to a string literal, so the caller may keep it for as long as it likes.
std::string_view ease_type_name(EaseType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= ease_type_count) return "unknown";
    return names[static_cast<std::size_t>(i)];
}

} // namespace tf
