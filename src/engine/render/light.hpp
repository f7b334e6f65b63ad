#pragma once
// Light: a light source for lit materials.
//
//   type        Directional (shines along the object's forward, +z), Point (from its position in
//               all directions, out to range), Spot (along forward within spot_angle, out to range)
//   color, intensity, range (default 10), spot_angle (full cone angle in degrees, default 30)
//
// A light shines while it is enabled and its object is active (the RenderScene lists those).

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"

namespace tf {

enum class LightType { Spot, Directional, Point };

class Light : public Component {
    TF_COMPONENT(Light, Component)
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spot_angle = 30;

    void on_enable() override;
    void on_disable() override;
};

} // namespace tf
