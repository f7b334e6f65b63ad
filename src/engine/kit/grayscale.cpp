/*
 * Switches a camera's grey effect by finding the effect component on the camera's object, adding
 * it when first needed, and setting its enabled flag.
 */
#include "engine/kit/grayscale.hpp"

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {

GrayscaleEffect* set_camera_grayscale(Camera& camera, bool on) {
    GameObject& go = camera.game_object();
    GrayscaleEffect* effect = go.get_component<GrayscaleEffect>();
    if (!effect) {
        if (!on) return nullptr;
        effect = go.add_component<GrayscaleEffect>();
    }
    // Switching off leaves the component on the object, so the next switch reuses it.
    effect->set_enabled(on);
    return effect;
}

GrayscaleEffect* set_main_camera_grayscale(bool on) {
    Camera* cam = Camera::main();
    if (!cam) {
        log_warn("grayscale: no main camera to switch {}", on ? "on" : "off");
        return nullptr;
    }
    return set_camera_grayscale(*cam, on);
}

} // namespace tf
