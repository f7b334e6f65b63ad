#pragma once
// The persistent sound objects every scene plays through.
//
//   sound_registry_prefab()        "Sound_Manager": a Sound_Manager with one child object per named
//                                  source (23), each an AudioSource whose clip, named after its
//                                  field, is content/sounds/<field>.wav (music and ambience loop;
//                                  nothing plays on awake)
//   gun_sounds(class)              fire, ready and reload clips of a gun class (Gun_Sniper_Fire, ...)
//   build_sound_settings(registry) "SoundSettings": Sounds and SoundManager with their controls on a
//                                  hidden canvas (the menu's settings page shows it); Sounds drives
//                                  the registry's menu music, result jingles and button click
//   build_persistent_sound_objects the two together, as the start-up scene makes them
//
// The sound files are listed in content/sounds/index.tsv (tools/synth_sounds.py makes both) and
// decoded on first play, never in a headless run, where a source only keeps time. A sound whose file
// is missing or bad plays a placeholder synthesized in code instead, with one log line.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/engine.hpp"

class Sound_Manager;

namespace prefabs {

enum class GunSoundClass { Sniper, Assault };

struct GunSounds {
    std::shared_ptr<tf::AudioClip> fire;
    std::shared_ptr<tf::AudioClip> ready;
    std::shared_ptr<tf::AudioClip> reload;
};

/// The clips of one gun class, for its genericShooter (needs a running engine).
GunSounds gun_sounds(GunSoundClass gun);

/// The registry tree; instantiate with tf::Engine::instantiate.
const tf::Prefab& sound_registry_prefab();

/// The settings tree wired to `registry` (nullptr: Sounds is left without sources).
tf::GameObject& build_sound_settings(Sound_Manager* registry);

/// Instantiates the registry and the settings; both survive scene loads once they wake and start.
/// Returns the registry.
Sound_Manager& build_persistent_sound_objects();

} // namespace prefabs
