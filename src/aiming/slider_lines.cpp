/*
 * Copies a slider's value into the fill of an image. Both components are looked up again every
 * frame, so a missing one only skips that frame; value 2.5 fills 0.25.
 */
#include "aiming/slider_lines.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"

tf::Ref<SliderLines> SliderLines::myScript;

void SliderLines::awake() {
    myScript = this;
}

void SliderLines::update() {
    auto* image = get_component<tf::Image>();
    tf::Transform* parent = transform().parent();
    auto* slider = parent ? parent->game_object().get_component<tf::Slider>() : nullptr;
    if (image && slider) image->set_fill_amount(slider->value() / 10);
}

TF_REGISTER(SliderLines) {
    r.field("myScript", &SliderLines::myScript);
}
