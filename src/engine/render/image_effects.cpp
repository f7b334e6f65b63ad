#include "engine/render/image_effects.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"

namespace tf {

TF_REGISTER(GrayscaleEffect) {
    r.field("effect_amount", &GrayscaleEffect::effect_amount);
    r.field("ramp_offset", &GrayscaleEffect::ramp_offset);
}

CameraEffects effects_of(const Camera& camera) {
    CameraEffects out;
    for (GrayscaleEffect* g : camera.game_object().get_components<GrayscaleEffect>()) {
        if (!g->is_active_and_enabled()) continue;
        out.grayscale = true;
        out.grayscale_amount = std::clamp(g->effect_amount, 0.0f, 1.0f);
        out.grayscale_ramp = g->texture_ramp;
        out.grayscale_ramp_offset = std::clamp(g->ramp_offset, -1.0f, 1.0f);
        break;
    }
    return out;
}

} // namespace tf
