#include "engine/render/image_effects.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"

namespace tf {

TF_REGISTER(GrayscaleEffect) {
    r.field("effect_amount", &GrayscaleEffect::effect_amount);
    r.field("ramp_offset", &GrayscaleEffect::ramp_offset);
}

CameraEffects effects_of(const Camera& camera) {
    CameraEffects out;
    // A camera that only clears depth draws over the picture of a camera above it (the gun camera
    // under the view camera): the picture is finished as one.
    const Transform* at = &camera.transform();
    for (bool overlay = camera.clear_flags == CameraClearFlags::Depth; at;
         at = overlay ? at->parent() : nullptr) {
        for (GrayscaleEffect* g : at->game_object().get_components<GrayscaleEffect>()) {
            if (!g->is_active_and_enabled()) continue;
            out.grayscale = true;
            out.grayscale_amount = std::clamp(g->effect_amount, 0.0f, 1.0f);
            out.grayscale_ramp = g->texture_ramp;
            out.grayscale_ramp_offset = std::clamp(g->ramp_offset, -1.0f, 1.0f);
            return out;
        }
    }
    return out;
}

} // namespace tf
