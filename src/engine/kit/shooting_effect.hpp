#pragma once
// ShootingEffect: a gun's muzzle effect (particles, light flash, shot sound) behind one switch.
//
//   switch       Is_Shooting: while on, every frame the muzzle particles play and each emits
//                particles_per_frame (default 1) at once, the muzzle light shines, and the shot
//                sound is spawned as a one-shot (at most once a frame, or every sound_interval
//                seconds when that is above 0); while off, the particles stop emitting (live ones
//                fade out) and the light is off
//   parts        muzzle_particles (empty at start: every ParticleSystem on this object and below),
//                muzzle_light (unset: the first Light on this object or below; none is fine),
//                audio_source (unset: the AudioSource on this object, added when missing)
//   sound        shot_sound (null: the source's own clip, else a synthesized gunshot),
//                shot_volume (default 1); shots_sounded() counts the one-shots spawned
//
// The switch is read in late_update, so a change made by an update or a delayed call shows in the
// same frame. Disabling the component switches everything off as if Is_Shooting were cleared.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"

namespace tf {

class AudioSource;
class Light;
class ParticleSystem;

class ShootingEffect : public Component {
    TF_COMPONENT(ShootingEffect, Component)
public:
    bool Is_Shooting = false;

    std::vector<Ref<ParticleSystem>> muzzle_particles;
    int particles_per_frame = 1;
    Ref<Light> muzzle_light;
    Ref<AudioSource> audio_source;
    std::shared_ptr<AudioClip> shot_sound;
    float shot_volume = 1;
    /// Seconds between shot sounds while shooting; 0 = one every frame.
    float sound_interval = 0;

    /// One-shots spawned since the component started.
    int shots_sounded() const { return shots_sounded_; }

    void start() override;
    void late_update() override;
    void on_disable() override;

private:
    void switch_off();
    void sound_shot();

    bool was_shooting_ = false;
    float since_sound_ = 0;
    int shots_sounded_ = 0;
};

/// The placeholder gunshot used when neither the effect nor its source has a clip.
std::shared_ptr<AudioClip> placeholder_shot_clip();

} // namespace tf
