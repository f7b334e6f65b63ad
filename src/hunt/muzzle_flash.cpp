/*
 * Ties a light's brightness to a particle system. start fills in references left unset, and
 * late_update then drives the light from the particles on each pass.
 */
#include "hunt/muzzle_flash.hpp"

#include <algorithm>

#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/game_object.hpp"

TF_REGISTER(MuzzleFlash) {
    r.field("flash", &MuzzleFlash::flash);
    r.field("light", &MuzzleFlash::light);
    r.field("peak_intensity", &MuzzleFlash::peak_intensity);
}

void MuzzleFlash::start() {
    if (!flash) flash = get_component<tf::ParticleSystem>();
    if (!light) light = get_component<tf::Light>();
    if (light) light->set_enabled(false);
}

void MuzzleFlash::late_update() {
    if (!light) return;
    float share = 0;
    if (flash)
        for (const tf::Particle& p : flash->particles())
            if (p.start_lifetime > 0) share = std::max(share, p.remaining_lifetime / p.start_lifetime);
    // With a peak of 3, one particle at 0.4 of its life and another at 0.8 give 2.4, as the
    // largest share wins.
    light->intensity = peak_intensity * std::clamp(share, 0.0f, 1.0f);
    if (light->enabled() != (share > 0)) light->set_enabled(share > 0);
}
