/*
 * Gives a dinosaur its footsteps and roars by watching the Dinos_Controller beside it. awake makes
 * sure both sources exist, start picks their clips, and late_update compares state and health with
 * the values kept from the frame before to find the moments that need a roar. Clips come from the
 * sound registry when it has them, otherwise from a shared cache.
 */
#include "creatures/creature_sounds.hpp"

#include <functional>
#include <map>
#include <utility>

#include "audio/sound_manager.hpp"
#include "creatures/dinos_controller.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/audio/sound_index.hpp"
#include "engine/platform/resources.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace {

using State = Dinos_Controller::Dino_State;
using Clip = std::shared_ptr<tf::AudioClip>;

// Links a species to its registry member and to the clip name used when that member has no clip.
struct RegistryRoar {
    const char* species;
    tf::Ref<tf::AudioSource> Sound_Manager::*field;
    const char* name;
};

const RegistryRoar kRegistryRoars[] = {
    {"Tyrannosaurus", &Sound_Manager::Sound_tirano, "Sound_tirano"},
    {"Triceratops", &Sound_Manager::Sound_Tric, "Sound_Tric"},
    {"Stegosaurus", &Sound_Manager::Sound_Steg, "Sound_Steg"},
    {"Parasaurolophus", &Sound_Manager::Sound_Para, "Sound_Para"},
    {"Carnotaurus", &Sound_Manager::Sound_Carnotaurus, "Sound_Carnotaurus"},
};

/// A clip of content/sounds by name, one object per loader and name (so a device uploads it once);
/// a placeholder roar stands in for a sound that is not there.
Clip content_clip(const std::string& name) {
    tf::Engine& engine = tf::Engine::current();
    std::shared_ptr<const tf::ClipLoader> loader = tf::audio_engine().clip_loader();
    // The loader is part of the key, so a clip made by one loader is not handed out under another.
    // The cache is static and keeps its clips alive for the rest of the run.
    static std::map<std::pair<const tf::ClipLoader*, std::string>, Clip> cache;
    Clip& slot = cache[{loader.get(), name}];
    if (!slot) {
        // The index is read only on a cache miss.
        const tf::SoundIndex index = tf::SoundIndex::read(engine.resources().root() / "sounds");
        // Seeding from the name gives each missing sound its own repeatable placeholder.
        const auto seed = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
        slot = tf::load_sound(index, name, loader, tf::synth_roar(22050, 90, seed));
    }
    return slot;
}

// Falls back to the content clip if the registry, the source or the source's clip is absent.
Clip registry_clip(tf::Ref<tf::AudioSource> Sound_Manager::*field, const char* name) {
    if (Sound_Manager* s = Sound_Manager::_instance.get())
        if (tf::AudioSource* src = (s->*field).get())
            if (src->clip()) return src->clip();
    return content_clip(name);
}

tf::AudioSource& positional_source(tf::GameObject& go, bool loop) {
    auto* s = go.add_component<tf::AudioSource>();
    // The clip is assigned later, so the source must not start by itself.
    s->play_on_awake = false;
    s->set_loop(loop);
    s->set_spatial(true);
    s->set_distances(CreatureSounds::kNearDistance, CreatureSounds::kFarDistance);
    return *s;
}

} // namespace

std::string CreatureSounds::roar_name(const std::string& species) {
    // "Stegosaurus" gives "Sound_Steg", while a species outside the table such as "Raptor" gives
    // "Roar_Raptor".
    for (const RegistryRoar& r : kRegistryRoars)
        if (species == r.species) return r.name;
    return "Roar_" + species;
}

void CreatureSounds::awake() {
    // Sources that are already assigned are kept.
    if (!Steps) Steps = &positional_source(game_object(), true);
    if (!Voice) Voice = &positional_source(game_object(), false);
}

void CreatureSounds::start() {
    dino_ = get_component<Dinos_Controller>();
    // Starting from the real health lets a wound received before the first late_update be noticed.
    if (dino_) last_health = dino_->mf_Health;
    Steps->set_clip(registry_clip(&Sound_Manager::Sound_DinoWalkGrass, "Sound_DinoWalkGrass"));
    roar_ = nullptr;
    for (const RegistryRoar& r : kRegistryRoars)
        if (species == r.species) roar_ = registry_clip(r.field, r.name);
    if (!roar_) roar_ = content_clip(roar_name(species));
}

// All roars share one source, so a new one replaces the clip and pitch of the one before.
void CreatureSounds::say(float pitch) {
    Voice->set_clip(roar_);
    Voice->set_pitch(pitch);
    Voice->Play();
}

void CreatureSounds::late_update() {
    Dinos_Controller* dino = dino_.get();
    if (!dino || !Steps || !Voice) return;
    const bool paused = tf::game_time().time_scale() == 0;
    const State state = dino->m_CurrentDinoState;
    const bool moving = state == State::Walk || state == State::Run;
    if (!moving || paused || dino->is_dead()) {
        if (Steps->isPlaying()) {
            // A pause in mid-walk keeps the loop's position for resuming; standing still or dying
            // ends it.
            if (paused && moving)
                Steps->Pause();
            else
                Steps->Stop();
        }
    } else {
        const float pitch = state == State::Run ? kRunPitch : 1.0f;
        // Written only on a change between walk and run.
        if (Steps->pitch() != pitch) Steps->set_pitch(pitch);
        if (!Steps->isPlaying()) Steps->Play();
    }

    // One roar per frame at most: death outranks a wound, and a wound outranks the start of an
    // attack. Health falling from 100 to 60 in the frame an attack begins gives the hurt roar.
    if (dino->is_dead()) {
        if (!death_played) {
            death_played = true;
            say(kDeathPitch);
        }
    } else if (dino->mf_Health < last_health) {
        say(kHurtPitch);
    } else if (state == State::Attack && last_state != static_cast<int>(State::Attack)) {
        say(1);
    }
    // Updated in every branch, so one loss of health is not reported twice.
    last_health = dino->mf_Health;
    last_state = static_cast<int>(state);
}

TF_REGISTER(CreatureSounds) {
    r.field("species", &CreatureSounds::species);
    r.field("Steps", &CreatureSounds::Steps);
    r.field("Voice", &CreatureSounds::Voice);
    r.field("last_state", &CreatureSounds::last_state);
    r.field("last_health", &CreatureSounds::last_health);
    r.field("death_played", &CreatureSounds::death_played);
}
