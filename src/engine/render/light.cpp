/*
 * Lists a light with the engine's render scene on enable and takes it off again on disable, if the
 * scene system still exists.
 */
#include "engine/render/light.hpp"

#include "engine/render/render_scene.hpp"

namespace tf {

TF_REGISTER(Light) {
    r.field("intensity", &Light::intensity);
    r.field("range", &Light::range);
    r.field("spot_angle", &Light::spot_angle);
    r.field("color", &Light::color);
}

void Light::on_enable() {
    render_scene(game_object().engine()).add(*this);
}

void Light::on_disable() {
    if (RenderScene* rs = game_object().engine().system<RenderScene>()) rs->remove(*this);
}

} // namespace tf
