/*
 * Works out how many screen pixels one canvas unit covers and keeps the event system informed of
 * canvases. Enabling adds the canvas to the event system and disabling removes it, while awake and
 * destroy only mark the UI as changed. The scale factor is computed from the current settings and
 * screen size on each call, so nothing has to be refreshed after a resize.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"

TF_ENUM_NAMES(tf::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera");
TF_ENUM_NAMES(tf::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

namespace tf {

TF_REGISTER(Canvas) {
    r.field("render_mode", &Canvas::render_mode);
    r.field("sort_order", &Canvas::sort_order);
    r.field("override_sorting", &Canvas::override_sorting);
    r.field("scale_mode", &Canvas::scale_mode);
    r.field("reference_resolution", &Canvas::reference_resolution);
    r.field("match_width_or_height", &Canvas::match_width_or_height);
    r.field("constant_scale_factor", &Canvas::constant_scale_factor);
    r.getter("scale_factor", [](const Canvas& c) { return c.scale_factor(); });
}

float Canvas::scale_factor_for(Vector2 screen, Vector2 reference, float match) {
    // The ratios and logarithms below need positive sizes.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float m = mathf::clamp01(match);
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    // For a 2560 x 720 screen, a 1280 x 720 reference and match 0.5, lw is 1 and lh is 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(mathf::lerp_unclamped(lw, lh, m));
}

float Canvas::scale_factor() const {
    if (scale_mode == ScaleMode::ConstantPixelSize)
        return constant_scale_factor > 0 ? constant_scale_factor : 1;
    const Input& in = input(game_object().engine());
    return scale_factor_for({static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())},
                            reference_resolution, match_width_or_height);
}

bool Canvas::is_root() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->game_object().get_component<Canvas>()) return false;
    return true;
}

void Canvas::awake() {
    // Even a disabled canvas decides which canvases below it are roots.
    mark_ui_changed(*this);
}

void Canvas::on_enable() {
    event_system(game_object().engine()).add_canvas(*this);
}

void Canvas::on_disable() {
    // Unlike on_enable, this allows for the engine having no event system and then skips the
    // removal.
    if (EventSystem* es = game_object().engine().system<EventSystem>()) es->remove_canvas(*this);
}

void Canvas::on_destroy() {
    mark_ui_changed(*this);
}

} // namespace tf
