#pragma once
// CreatureSounds: what a dinosaur sounds like where it stands. Two positional sources on the
// creature's root, heard through the listener at the active camera and fading with distance:
//
//   Steps     its footsteps (the registry's Sound_DinoWalkGrass clip), looping while the behaviour
//             walks (pitch 1) or runs (pitch kRunPitch); stopped in every other state and held
//             while the game is paused
//   Voice     the species' roar: at pitch 1 when the behaviour starts an attack, kHurtPitch when a
//             shot wounds it, kDeathPitch when it dies (once)
//
// The roar of a species is the registry's source of that name where the registry has one
// (Tyrannosaurus Sound_tirano, Triceratops Sound_Tric, Stegosaurus Sound_Steg, Parasaurolophus
// Sound_Para, Carnotaurus Sound_Carnotaurus), else the sound "Roar_<species>" of content/sounds.
// It reads the Dinos_Controller on the same object once a frame, after the behaviour ran, so the
// behaviour itself knows nothing of it.

#include <memory>
#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/scene/component.hpp"

class Dinos_Controller;

class CreatureSounds : public tf::Component {
    TF_COMPONENT(CreatureSounds, tf::Component)
public:
    static constexpr float kRunPitch = 1.6f;
    static constexpr float kHurtPitch = 1.35f;
    static constexpr float kDeathPitch = 0.75f;
    /// Full volume within this many units, fading as min / distance beyond.
    static constexpr float kNearDistance = 6;
    static constexpr float kFarDistance = 400;

    void awake() override;
    void start() override;
    void late_update() override;

    /// The clip name of a species' roar (see above).
    static std::string roar_name(const std::string& species);

    std::string species;
    tf::Ref<tf::AudioSource> Steps;
    tf::Ref<tf::AudioSource> Voice;
    int last_state = -1;
    float last_health = 0;
    bool death_played = false;

private:
    void say(float pitch);
    tf::Ref<Dinos_Controller> dino_;
    std::shared_ptr<tf::AudioClip> roar_;
};
