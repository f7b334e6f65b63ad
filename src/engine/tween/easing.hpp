#pragma once
// Ease curves of the tweening package: pure functions of a fraction t in 0..1.
//
//   EaseType                 the 33 curves, numbered as in data files (0..32)
//   ease(type, a, b, t)      value between a and b at fraction t
//   ease_unit(type, t)       the same from 0 to 1
//   ease_curve(type)         ease_unit of one type as a plain function, for per-frame loops
//   ease_type_from_name      "easeInQuad", "linear", "spring", "punch", ...
//   ease_type_from_int       the number as written in scene and level data
//   ease_type_name           the name back, for logs and dumps

#include <optional>
#include <string_view>

namespace tf {

/// The curves in the package's standard order; the numbers are stored in scene data, never reorder.
enum class EaseType : int {
    InQuad = 0,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc = 20,
    Linear = 21,
    Spring = 22,
    InBounce = 23,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic = 31,
    Punch = 32,
};

/// Number of curves (valid numbers are 0 .. ease_type_count - 1).
inline constexpr int ease_type_count = 33;

/// Value of the curve from `start` (t = 0) to `end` (t = 1). Every curve starts at `start` and
/// ends at `end` except Punch, which shakes around `start` with amplitude end - start and comes back
/// to `start`. Back and elastic overshoot by design; t outside 0..1 extrapolates (Spring clamps it).
float ease(EaseType type, float start, float end, float t);

/// ease(type, 0, 1, t).
float ease_unit(EaseType type, float t);

/// A unit curve: ease_unit(type, t) for the type it was made for.
using EaseCurve = float (*)(float t);

/// The unit curve of `type`, with the type's choice made once instead of on every call.
EaseCurve ease_curve(EaseType type);

/// The curve called `name` ("easeInQuad", "easeOutSine", "linear", "spring", "punch"; letter case
/// ignored); nullopt for an unknown name.
std::optional<EaseType> ease_type_from_name(std::string_view name);

/// The curve with number `value`; nullopt outside 0..32.
std::optional<EaseType> ease_type_from_int(int value);

/// The package name of the curve ("easeInOutBack").
std::string_view ease_type_name(EaseType type);

} // namespace tf
