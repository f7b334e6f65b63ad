/*
 * Turns a pointer moving over a vertical strip into a whole-number zoom amount and drags the knob
 * along. It does nothing until Touch_Enable is set from outside, and clears that flag itself on
 * release.
 */
#include "aiming/zoom_script.hpp"

#include <cmath>

#include "aiming/camera_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"

tf::Ref<ZoomScript> ZoomScript::myScript;

void ZoomScript::awake() {
    myScript = this;
}

void ZoomScript::start() {
    tf::input().set_multi_touch_enabled(true);
    // Computed once here; limits changed later need this updated too.
    Height_Total = Height_Max - Height_Min;
}

void ZoomScript::update() {
    if (!Touch_Enable) return;
    tf::Input& in = tf::input();
    const tf::PrimaryPointer& pointer = in.primary_pointer();
    // Scaled to 0..1 of the screen, the unit of the height limits.
    Pos_Touch = {pointer.position.x / static_cast<float>(in.screen_width()),
                 pointer.position.y / static_cast<float>(in.screen_height())};
    if (Pos_Touch.y >= Height_Min && Pos_Touch.y <= Height_Max && SliderObj) {
        if (Height_Total > 0) {
            const float knob = SliderObj->transform().position().y;
            // With limits 0.2 and 0.8, a knob at 0.4 gives 0.2 / 0.6 x 0.8 x 20 = 5.33, stored as
            // 5.
            ZoomValue =
                static_cast<int>(std::trunc((knob - Height_Min) / Height_Total * Height_Max * 10 * 2));
            if (CameraController::myScript) CameraController::myScript->ExtraZoom();
        } else if (!complained_) {
            // Reports the bad strip once per instance, not every frame.
            complained_ = true;
            tf::report_bad_data(game_object().name(), "zoom strip has no height (Height_Min >= Height_Max)");
        }
        const tf::Vector3 at = SliderObj->transform().position();
        SliderObj->transform().set_position({at.x, Pos_Touch.y, 10});
    }
    // Outside the strip check, so a release at any height disarms.
    if (pointer.up) Touch_Enable = false;
}

TF_REGISTER(ZoomScript) {
    r.field("myScript", &ZoomScript::myScript);
    r.field("SliderObj", &ZoomScript::SliderObj);
    r.field("Height_Min", &ZoomScript::Height_Min);
    r.field("Height_Max", &ZoomScript::Height_Max);
    r.field("Height_Total", &ZoomScript::Height_Total);
    r.field("Touch_Enable", &ZoomScript::Touch_Enable);
    r.field("Pos_Touch", &ZoomScript::Pos_Touch);
    r.field("ZoomValue", &ZoomScript::ZoomValue);
}
