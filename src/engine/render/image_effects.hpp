#pragma once
// Image effects: switches on a camera's object that change how its picture is finished.
//
//   GrayscaleEffect   while enabled, the camera's picture is drawn in shades of grey:
//                     effect_amount (0 = untouched .. 1 = fully grey, default 1), texture_ramp
//                     (optional: maps grey level to a colour), ramp_offset (-1..1 shift of the ramp)
//   CameraEffects     what the renderer applies to one camera's picture; effects_of(camera)
//
// The scene side only keeps the switches; the front-end's renderer applies them.

#include <memory>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class Camera;

class GrayscaleEffect : public Component {
    TF_COMPONENT(GrayscaleEffect, Component)
public:
    float effect_amount = 1;
    std::shared_ptr<Texture> texture_ramp;
    float ramp_offset = 0;
};

struct CameraEffects {
    bool grayscale = false;
    float grayscale_amount = 0; ///< 0..1
    std::shared_ptr<Texture> grayscale_ramp;
    float grayscale_ramp_offset = 0;
};

/// The effects in force on the camera: the enabled effect components on its object; for a camera
/// that clears depth only, the first such component on it or its parents.
CameraEffects effects_of(const Camera& camera);

} // namespace tf
