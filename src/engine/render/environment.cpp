/*
 * Keeps an Environment listed in the engine's render scene from enable to disable, and turns a
 * distance into a share of fog.
 */
#include "engine/render/environment.hpp"

#include <algorithm>

#include "engine/render/render_scene.hpp"

namespace tf {

TF_REGISTER(Environment) {
    r.field("sky_zenith", &Environment::sky_zenith);
    r.field("sky_horizon", &Environment::sky_horizon);
    r.field("cloud_cover", &Environment::cloud_cover);
    r.field("fog_color", &Environment::fog_color);
    r.field("fog_start", &Environment::fog_start);
    r.field("fog_end", &Environment::fog_end);
    r.field("water", &Environment::water);
    r.field("water_level", &Environment::water_level);
    r.field("sun_shadows", &Environment::sun_shadows);
    r.field("shadow_distance", &Environment::shadow_distance);
}

float Environment::fog_amount(float distance) const {
    // Covers zero-width and inverted ranges before the division. With 60 and 400, a distance of
    // 230 gives 170 / 340 = 0.5.
    if (fog_end <= fog_start) return 0;
    return std::clamp((distance - fog_start) / (fog_end - fog_start), 0.0f, 1.0f);
}

void Environment::on_enable() {
    render_scene(game_object().engine()).add(*this);
}

void Environment::on_disable() {
    // The system may be absent here; then there is no list to leave.
    if (RenderScene* rs = game_object().engine().system<RenderScene>()) rs->remove(*this);
}

} // namespace tf
