#pragma once
// Environment: the sky, fog, water and sun shadows of the world a scene shows.
//
//   sky        sky_zenith, sky_horizon (the gradient a Skybox camera clears to), cloud_cover (0 = clear
//              .. 1 = overcast, default 0.45), cloud_color, sun_size (the disc's angular radius in
//              degrees, default 1.5); the sun stands opposite the first directional light's forward
//   fog        fog_color, fog_start, fog_end (world units from the camera; linear; fog_end <= fog_start
//              means no fog)
//   water      water (off by default), water_level (world y), water_color (its alpha is how much
//              of the ground shows through)
//   shadows    sun_shadows (on by default), shadow_distance (how far from the camera the sun's one
//              shadow map reaches, default 80)
//
// The newest enabled Environment on an active object is the scene's (RenderScene::environment());
// without one the renderer draws the camera's background colour and no fog, water or shadows.

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class Environment : public Component {
    TF_COMPONENT(Environment, Component)
public:
    Color sky_zenith{0.22f, 0.42f, 0.78f, 1};
    Color sky_horizon{0.70f, 0.80f, 0.90f, 1};
    float cloud_cover = 0.45f;
    Color cloud_color{1, 1, 1, 1};
    float sun_size = 1.5f;

    Color fog_color{0.70f, 0.80f, 0.90f, 1};
    float fog_start = 60;
    float fog_end = 400;

    bool water = false;
    float water_level = 0;
    Color water_color{0.16f, 0.36f, 0.46f, 0.75f};

    bool sun_shadows = true;
    float shadow_distance = 80;

    /// The fog's share of a point this far from the camera: 0 before fog_start, 1 from fog_end.
    float fog_amount(float distance) const;

    void on_enable() override;
    void on_disable() override;
};

} // namespace tf
