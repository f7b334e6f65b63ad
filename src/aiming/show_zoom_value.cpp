/*
 * Writes the current magnification into the Text on the same object each frame, from ZoomValue and
 * the slider's position.
 */
#include "aiming/show_zoom_value.hpp"

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

tf::Ref<ShowZoomValue> ShowZoomValue::myScript;

// A zoom of 1.5 with the slider at 5 gives 12.5 tenths, which rounds to 12 and shows 1.2.
std::string ShowZoomValue::label(float zoom_value, float slider_value) {
    // Counted in tenths, so a half tenth stays exactly a half and rounds to even.
    const double tenths = std::nearbyint((static_cast<double>(zoom_value) + 1) * slider_value);
    // Adding 0.0 turns a negative zero into plain zero, so no minus sign appears.
    return "x " + tf::format_number(tenths / 10 + 0.0);
}

void ShowZoomValue::awake() {
    myScript = this;
}

void ShowZoomValue::update() {
    auto* text = get_component<tf::Text>();
    if (!text) return;
    text->text = label(ZoomValue, Slider ? Slider->value() : 0);
}

TF_REGISTER(ShowZoomValue) {
    r.field("myScript", &ShowZoomValue::myScript);
    r.field("Slider", &ShowZoomValue::Slider);
    r.field("ZoomValue", &ShowZoomValue::ZoomValue);
}
