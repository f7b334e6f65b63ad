#pragma once
// Slider: a value between min and max, set by code or by pressing and dragging along it.
//
//   min_value, max_value (0, 1), whole_numbers (rounds to integers, halves to even)
//   value / set_value        clamped into the range (and rounded); on_value_changed(value) runs only
//                            when the stored value changes; set_value_without_notify stays silent.
//                            Changing the range or whole_numbers re-applies the value the same way.
//   normalized_value         0..1 across the range (0 when min == max)
//   direction                which way the value grows across the slider's rectangle
//   pointer                  pressing or dragging sets the value from the pointer's place along the
//                            slider's own rectangle (interactable sliders only)
//   fill_rect, handle_rect   optional: their anchors follow the value (fill from the start to the
//                            value, the handle at the value)

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace tf {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    TF_COMPONENT(Slider, Selectable)
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_rect;
    Ref<RectTransform> handle_rect;
    UiEvent<float> on_value_changed;

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    bool whole_numbers() const { return whole_; }
    void set_min_value(float v);
    void set_max_value(float v);
    void set_whole_numbers(bool on);

    float value() const { return value_; }
    /// A non-finite value is bad data and is ignored.
    void set_value(float v);
    void set_value_without_notify(float v);
    float normalized_value() const;
    void set_normalized_value(float t);

    bool handles(PointerEventKind kind) const override;
    void awake() override;

protected:
    void pointer_down(const PointerEventData& d) override { follow_pointer(d); }
    void pointer_drag(const PointerEventData& d) override { follow_pointer(d); }

private:
    void set(float v, bool notify);
    float clamp_value(float v) const;
    void follow_pointer(const PointerEventData& d);
    void update_visuals();

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

} // namespace tf
