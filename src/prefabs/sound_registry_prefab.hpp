#pragma once
// The persistent sound objects every scene plays through.
//
//   sound_registry_prefab()        "Sound_Manager": a Sound_Manager with one child object per named
//                                  source (23), each an AudioSource with a placeholder clip named
//                                  after its field (music and ambience loop; nothing plays on awake)
//   build_sound_settings(registry) "SoundSettings": Sounds and SoundManager with their controls on a
//                                  hidden canvas (the menu's settings page shows it); Sounds drives
//                                  the registry's menu music, result jingles and button click
//   build_persistent_sound_objects the two together, as the start-up scene makes them
//
// The clips are described once per process and shared, and synthesized on first play (never in a
// headless run, where a source only keeps time); they are stand-ins until recorded sounds arrive
// in content/.

#include "engine/scene/engine.hpp"

class Sound_Manager;

namespace prefabs {

/// The registry tree; instantiate with tf::Engine::instantiate.
const tf::Prefab& sound_registry_prefab();

/// The settings tree wired to `registry` (nullptr: Sounds is left without sources).
tf::GameObject& build_sound_settings(Sound_Manager* registry);

/// Instantiates the registry and the settings; both survive scene loads once they wake and start.
/// Returns the registry.
Sound_Manager& build_persistent_sound_objects();

} // namespace prefabs
