/*
 * Drives muzzle particles, a light and shot sounds from one flag that is polled late in each
 * frame. Startup fills in the parts that were left unset and switches everything off. After that,
 * every shooting frame feeds the particles and light and may spawn a sound, while the first frame
 * with the flag cleared shuts them down. The remembered state of the previous frame tells a new
 * burst from a continuing one.
 */
#include "engine/kit/shooting_effect.hpp"

#include <algorithm>

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

TF_REGISTER(ShootingEffect) {
    r.field("Is_Shooting", &ShootingEffect::Is_Shooting);
    r.field("muzzle_particles", &ShootingEffect::muzzle_particles);
    r.field("particles_per_frame", &ShootingEffect::particles_per_frame);
    r.field("muzzle_light", &ShootingEffect::muzzle_light);
    r.field("audio_source", &ShootingEffect::audio_source);
    r.field("shot_volume", &ShootingEffect::shot_volume);
    r.field("sound_interval", &ShootingEffect::sound_interval);
    r.getter("shots_sounded", [](const ShootingEffect& s) { return s.shots_sounded(); });
}

std::shared_ptr<AudioClip> placeholder_shot_clip() {
    // Synthesized on the first call only; every later call shares the same clip.
    static const std::shared_ptr<AudioClip> clip = synth_shot(22050);
    return clip;
}

void ShootingEffect::start() {
    GameObject& go = game_object();
    if (muzzle_particles.empty())
        for (ParticleSystem* p : go.get_components_in_children<ParticleSystem>(true))
            muzzle_particles.emplace_back(p);
    if (!muzzle_light) muzzle_light = go.get_component_in_children<Light>(true);
    if (!audio_source) {
        AudioSource* s = go.get_component<AudioSource>();
        if (!s) {
            s = go.add_component<AudioSource>();
            s->play_on_awake = false;
        }
        audio_source = s;
    }
    // Muzzle systems that play on awake would otherwise burn before the first shot.
    switch_off();
}

void ShootingEffect::late_update() {
    if (!Is_Shooting) {
        // Switching off happens once per burst, so an idle effect doesn't touch the light or
        // particles each frame.
        if (was_shooting_) switch_off();
        return;
    }
    const int burst = std::max(0, particles_per_frame);
    for (const auto& ref : muzzle_particles)
        if (ParticleSystem* p = ref.get()) {
            if (!p->is_emitting()) p->play(false);
            if (burst > 0) p->emit(burst);
        }
    if (Light* l = muzzle_light.get()) l->set_enabled(true);

    since_sound_ += game_time().delta_time();
    // A new burst sounds at once, whatever the interval. With interval 0.1 and frames of 0.04 s,
    // the next sound comes three frames later, at 0.12 s.
    if (!was_shooting_ || since_sound_ >= sound_interval) sound_shot();
    was_shooting_ = true;
}

void ShootingEffect::on_disable() {
    // Is_Shooting itself stays set, so enabling the component again with the flag on begins a new
    // burst.
    switch_off();
}

void ShootingEffect::switch_off() {
    for (const auto& ref : muzzle_particles)
        if (ParticleSystem* p = ref.get()) p->stop(false);
    if (Light* l = muzzle_light.get()) l->set_enabled(false);
    was_shooting_ = false;
}

void ShootingEffect::sound_shot() {
    // Restarts from zero instead of carrying the excess over, so the real spacing rounds up to
    // whole frames.
    since_sound_ = 0;
    AudioSource* s = audio_source.get();
    if (!s) return;
    std::shared_ptr<AudioClip> clip = shot_sound ? shot_sound : s->clip();
    if (!clip) clip = placeholder_shot_clip();
    s->PlayOneShot(std::move(clip), shot_volume);
    ++shots_sounded_;
}

} // namespace tf
