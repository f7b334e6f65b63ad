#pragma once
// MuzzleFlash: the light of a muzzle flash, shining while the flash's particles live.
//
//   parts      flash (unset: the ParticleSystem on this object), light (unset: the Light on this
//              object); either may be missing
//   glow       every late update the light is on while the flash has live particles, at
//              peak_intensity (default 3) times the youngest particle's remaining share of its life
//
// The weapon plays the flash's particles on each shot; this only follows them.

#include "engine/scene/component.hpp"

namespace tf {
class Light;
class ParticleSystem;
} // namespace tf

class MuzzleFlash : public tf::Component {
    TF_COMPONENT(MuzzleFlash, tf::Component)
public:
    tf::Ref<tf::ParticleSystem> flash;
    tf::Ref<tf::Light> light;
    float peak_intensity = 3;

    void start() override;
    void late_update() override;
};
