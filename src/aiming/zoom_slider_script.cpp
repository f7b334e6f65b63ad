/*
 * Watches touches on Android and the mouse elsewhere, and switches ZoomScript's Touch_Enable on
 * and off accordingly. The object's scale follows the same presses, and one shared test decides
 * whether a press counts.
 */
#include "aiming/zoom_slider_script.hpp"

#include "aiming/zoom_script.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

tf::Ref<ZoomSlider_Script> ZoomSlider_Script::myScript;

void ZoomSlider_Script::start() {
    myScript = this;
}

bool ZoomSlider_Script::answers(const tf::Image* image, tf::Vector2 pos) const {
    // The null test comes first because every later condition but the active check reads the
    // image.
    return image && image->enabled() && game_object().active_in_hierarchy() &&
           image->rect_transform().rect().contains(pos) && image->color.a <= 0.5f;
}

void ZoomSlider_Script::arm(bool on) {
    if (ZoomScript::myScript) ZoomScript::myScript->Touch_Enable = on;
}

void ZoomSlider_Script::update() {
    const tf::Image* image = get_component<tf::Image>();
    tf::Input& in = tf::input();
    if (game_object().engine().app().is_android()) {
        // Touches are handled in list order, so MyTouch_Pos ends as the last one's position.
        for (const tf::Touch& touch : in.touches()) {
            MyTouch_Pos = touch.position;
            if (answers(image, touch.position)) {
                tf::log_info("Finger Id : {}", touch.finger_id);
                MyTouch_Id = touch.finger_id;
                arm(true);
                transform().set_local_scale({0.01f, 0.01f, 0});
            }
            // Checked after the arming above, so a touch that ends inside the area finishes
            // disarmed. A later touch in the list that is still inside arms the strip again.
            if (touch.phase == tf::TouchPhase::Ended) {
                arm(false);
                transform().set_local_scale({0, 0, 0});
            }
        }
        // Keeps the mouse branch from handling the same frame.
        return;
    }
    const tf::Vector3 mouse = in.mouse_position();
    const tf::Vector2 pos{mouse.x, mouse.y};
    if (in.get_mouse_button_down(0) && answers(image, pos)) {
        arm(true);
        transform().set_local_scale({0.01f, 0.01f, 0});
    }
    if (in.get_mouse_button_up(0)) {
        // Only the rectangle counts here, not transparency. After a release outside, the flag is
        // left for ZoomScript to clear on its own pointer's release.
        if (image && image->rect_transform().rect().contains(pos)) arm(false);
        transform().set_local_scale({0, 0, 0});
    }
}

TF_REGISTER(ZoomSlider_Script) {
    r.field("myScript", &ZoomSlider_Script::myScript);
    r.field("MyTouch_Id", &ZoomSlider_Script::MyTouch_Id);
    r.field("MyTouch_Pos", &ZoomSlider_Script::MyTouch_Pos);
}
