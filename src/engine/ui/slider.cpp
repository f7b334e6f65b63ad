/*
 * Stores a number within a range and shows it by moving the anchors of the fill and handle. Code
 * and pointer input both end in set(), which checks, clamps, stores, redraws and then notifies.
 * Pointer input first becomes a fraction of the slider's rectangle, then a value.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

TF_ENUM_NAMES(tf::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

namespace tf {

TF_REGISTER(Slider) {
    r.field("direction", &Slider::direction);
    r.field("fill_rect", &Slider::fill_rect);
    r.field("handle_rect", &Slider::handle_rect);
    r.property("value", &Slider::value, &Slider::set_value);
    r.getter("min_value", [](const Slider& s) { return s.min_value(); });
    r.getter("max_value", [](const Slider& s) { return s.max_value(); });
    r.getter("whole_numbers", [](const Slider& s) { return s.whole_numbers(); });
    r.getter("normalized_value", [](const Slider& s) { return s.normalized_value(); });
    r.op("set_value", &Slider::set_value);
}

// Adds Drag to the base kinds, so the value keeps following the pointer after the press.
bool Slider::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::Drag || Selectable::handles(kind);
}

void Slider::awake() {
    // The base class prepares the rectangle first; the visuals then show the starting value
    // without an event.
    Selectable::awake();
    update_visuals();
}

float Slider::clamp_value(float v) const {
    // Sorted, so the clamp also works when min is above max.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = mathf::clamp(v, lo, hi);
    // With whole numbers and range 0 to 10, 12.7 becomes 10 and 2.5 becomes 2.
    if (whole_) v = mathf::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    // Must precede the comparison below: NaN equals nothing, so it would always pass as a change.
    if (!std::isfinite(v)) {
        report_bad_data(describe(), "slider value is not a number");
        return;
    }
    v = clamp_value(v);
    // Compared after clamping, so pushing further past an end the value already sits at runs no
    // event.
    if (v == value_) return;
    value_ = v;
    update_visuals();
    // Comes last, so listeners see the new value and the moved anchors.
    if (notify) on_value_changed.invoke(describe() + ": on_value_changed", v);
}

void Slider::set_value(float v) {
    set(v, true);
}
void Slider::set_value_without_notify(float v) {
    set(v, false);
}

void Slider::set_min_value(float v) {
    min_ = v;
    set(value_, true);
}
void Slider::set_max_value(float v) {
    max_ = v;
    set(value_, true);
}
void Slider::set_whole_numbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalized_value() const {
    // Avoids dividing by an empty range.
    if (mathf::approximately(min_, max_)) return 0;
    return mathf::inverse_lerp(min_, max_, value_);
}

void Slider::set_normalized_value(float t) {
    set_value(mathf::lerp_unclamped(min_, max_, mathf::clamp01(t)));
}

void Slider::follow_pointer(const PointerEventData& d) {
    // The pointer position is in screen pixels, so the screen rectangle is used.
    Rect r = RectTransform::of(game_object()).world_rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float extent = horizontal ? r.width : r.height;
    // A rectangle without length would divide by zero; the value stays.
    if (extent <= 0) return;
    // With x 100 and width 200, a pointer at 150 gives 0.25, which RightToLeft turns into 0.75
    // below.
    float t = horizontal ? (d.position.x - r.x) / extent : (d.position.y - r.y) / extent;
    t = mathf::clamp01(t);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    set_normalized_value(t);
}

void Slider::update_visuals() {
    const float t = normalized_value();
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    // Returns a reference, so one piece of code writes either axis and the other axis keeps its
    // anchors.
    auto at = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = fill_rect.get()) {
        // At t 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        at(fill->anchor_min) = reversed ? 1 - t : 0;
        at(fill->anchor_max) = reversed ? 1 : t;
    }
    if (RectTransform* handle = handle_rect.get()) {
        // Both anchors get the same coordinate, which pins the handle to a point instead of
        // stretching it.
        float p = reversed ? 1 - t : t;
        at(handle->anchor_min) = p;
        at(handle->anchor_max) = p;
    }
}

} // namespace tf
