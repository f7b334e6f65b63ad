/*
 * Builds the audio objects: a registry with one source per sound, and a settings canvas with
 * volume sliders and a mute switch. A table drives the registry; a row's name serves as child
 * name, sound-index key and key of the synthesised fallback clip, so these must agree. The
 * registry is built before the settings, which take four of its sources.
 */
#include "prefabs/sound_registry_prefab.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "audio/soundmanager.hpp"
#include "audio/sounds.hpp"
#include "engine/audio/audio_synth.hpp"
#include "engine/audio/sound_index.hpp"
#include "engine/platform/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "prefabs/ui_builders.hpp"

namespace prefabs {
namespace {

// Placeholder clips are made at a low rate: they are short, cheap and only stand in for content.
constexpr int kRate = 22050;

using Clip = std::shared_ptr<tf::AudioClip>;
using SourceField = tf::Ref<tf::AudioSource> Sound_Manager::*;

// The field is a pointer to a member of Sound_Manager, so one loop can fill the named fields
// without a branch for each.
struct SourceDef {
    const char* name;
    SourceField field;
    bool loop;
    float volume;
};

// Child objects in the order of the registry's fields.
const SourceDef kSources[] = {
    {"Sound_Menu", &Sound_Manager::Sound_Menu, true, 0.8f},
    {"Sound_LevelSel", &Sound_Manager::Sound_LevelSel, true, 0.8f},
    {"Sound_LeveFail", &Sound_Manager::Sound_LeveFail, false, 1.0f},
    {"Sound_Levelcomplete", &Sound_Manager::Sound_Levelcomplete, false, 1.0f},
    {"Sound_Button", &Sound_Manager::Sound_Button, false, 1.0f},
    {"Sound_Win", &Sound_Manager::Sound_Win, false, 1.0f},
    {"Sound_GunUpgrade", &Sound_Manager::Sound_GunUpgrade, false, 1.0f},
    {"Sound_Forest", &Sound_Manager::Sound_Forest, true, 0.5f},
    {"Sound_Desert", &Sound_Manager::Sound_Desert, true, 0.5f},
    {"Sound_BeforeFire", &Sound_Manager::Sound_BeforeFire, false, 1.0f},
    {"Sound_AfterFire", &Sound_Manager::Sound_AfterFire, false, 1.0f},
    {"Sound_DinoAttack", &Sound_Manager::Sound_DinoAttack, false, 1.0f},
    {"Sound_DinoWalkGrass", &Sound_Manager::Sound_DinoWalkGrass, true, 0.7f},
    {"Sound_DinoWalkMud", &Sound_Manager::Sound_DinoWalkMud, true, 0.7f},
    {"Sound_VehicleMovement", &Sound_Manager::Sound_VehicleMovement, true, 0.6f},
    {"Sound_Brake", &Sound_Manager::Sound_Brake, false, 1.0f},
    {"Sound_Carnotaurus", &Sound_Manager::Sound_Carnotaurus, false, 1.0f},
    {"Sound_Para", &Sound_Manager::Sound_Para, false, 1.0f},
    {"Sound_Steg", &Sound_Manager::Sound_Steg, false, 1.0f},
    {"Sound_Tric", &Sound_Manager::Sound_Tric, false, 1.0f},
    {"Sound_tirano", &Sound_Manager::Sound_tirano, false, 1.0f},
    {"Sound_Zoom", &Sound_Manager::Sound_Zoom, false, 1.0f},
    {"Sound_DinoHurt", &Sound_Manager::Sound_DinoHurt, false, 1.0f},
};

// Gives a name to clips from the synthesisers that take none: roar, click and shot.
Clip renamed(const Clip& c, const char* name) {
    return tf::renamed_clip(c, name);
}

// A lower base_freq gives a deeper voice: 60 for Sound_tirano against 160 for Sound_DinoHurt.
// Callers pass different seeds, so the roars vary in more than pitch.
Clip roar(const char* name, float base_freq, std::uint32_t seed) {
    return renamed(tf::synth_roar(kRate, base_freq, seed), name);
}

Clip footsteps(const char* name, float brightness, std::uint32_t seed) {
    // One heavy step in a half-second loop.
    return tf::synth_noise(name, 0.5f, kRate, 0.9f, brightness, seed, {0.005f, 0.18f, 0.0f, 0.05f});
}

// Each name in kSources needs an entry here, because the registry reads the map with at(), which
// throws on a missing key. Key and clip name are written separately, so a rename has to change
// both.
std::map<std::string, Clip> make_clips() {
    using tf::Note;
    // A note is a frequency in hertz and a length in seconds; eight of 0.25 make a two-second
    // loop.
    const Note menu[] = {{262, 0.25f}, {330, 0.25f}, {392, 0.25f}, {330, 0.25f},
                         {294, 0.25f}, {349, 0.25f}, {440, 0.25f}, {349, 0.25f}};
    const Note levels[] = {{220, 0.3f}, {262, 0.3f}, {330, 0.3f}, {262, 0.3f}, {247, 0.3f}, {294, 0.3f}};
    // Falls from 392 to 196 and holds the last note: 3 x 0.2 + 0.5 = 1.1 seconds.
    const Note fail[] = {{392, 0.2f}, {330, 0.2f}, {262, 0.2f}, {196, 0.5f}};
    const Note complete[] = {{262, 0.15f}, {330, 0.15f}, {392, 0.15f}, {523, 0.45f}};
    const Note win[] = {{523, 0.12f}, {659, 0.12f}, {784, 0.3f}};
    const Note upgrade[] = {{440, 0.08f}, {660, 0.12f}};

    std::map<std::string, Clip> c;
    c["Sound_Menu"] = tf::synth_melody("Sound_Menu", menu, kRate);
    c["Sound_LevelSel"] = tf::synth_melody("Sound_LevelSel", levels, kRate, tf::Waveform::sine);
    c["Sound_LeveFail"] = tf::synth_melody("Sound_LeveFail", fail, kRate, tf::Waveform::square, 0.4f);
    c["Sound_Levelcomplete"] = tf::synth_melody("Sound_Levelcomplete", complete, kRate);
    c["Sound_Button"] = renamed(tf::synth_click(kRate), "Sound_Button");
    c["Sound_Win"] = tf::synth_melody("Sound_Win", win, kRate, tf::Waveform::square, 0.4f);
    c["Sound_GunUpgrade"] = tf::synth_melody("Sound_GunUpgrade", upgrade, kRate, tf::Waveform::saw, 0.4f);
    // Forest and desert are the same two-second noise apart from the seed and the brightness, 0.2
    // against 0.08.
    c["Sound_Forest"] = tf::synth_noise("Sound_Forest", 2.0f, kRate, 0.3f, 0.2f, 21);
    c["Sound_Desert"] = tf::synth_noise("Sound_Desert", 2.0f, kRate, 0.3f, 0.08f, 22);
    c["Sound_BeforeFire"] = tf::synth_tone("Sound_BeforeFire", 900, 0.06f, kRate, tf::Waveform::square, 0.5f,
                                           {0.002f, 0.04f, 0.f, 0.01f});
    c["Sound_AfterFire"] = renamed(tf::synth_shot(kRate, 7), "Sound_AfterFire");
    c["Sound_DinoAttack"] = roar("Sound_DinoAttack", 70, 31);
    c["Sound_DinoWalkGrass"] = footsteps("Sound_DinoWalkGrass", 0.1f, 41);
    c["Sound_DinoWalkMud"] = footsteps("Sound_DinoWalkMud", 0.04f, 42);
    c["Sound_VehicleMovement"] =
        tf::synth_tone("Sound_VehicleMovement", 55, 1.0f, kRate, tf::Waveform::saw, 0.4f);
    c["Sound_Brake"] = tf::synth_noise("Sound_Brake", 0.6f, kRate, 0.5f, 0.7f, 51, {0.01f, 0.3f, 0.3f, 0.1f});
    c["Sound_Carnotaurus"] = roar("Sound_Carnotaurus", 80, 61);
    c["Sound_Para"] = roar("Sound_Para", 140, 62);
    c["Sound_Steg"] = roar("Sound_Steg", 100, 63);
    c["Sound_Tric"] = roar("Sound_Tric", 110, 64);
    c["Sound_tirano"] = roar("Sound_tirano", 60, 65);
    c["Sound_Zoom"] = tf::synth_tone("Sound_Zoom", 600, 0.15f, kRate, tf::Waveform::sine, 0.4f);
    c["Sound_DinoHurt"] = roar("Sound_DinoHurt", 160, 66);
    return c;
}

// Synthesises the full set once, on first use; later calls return the same map.
const std::map<std::string, Clip>& clips() {
    static const std::map<std::string, Clip> all = make_clips();
    return all;
}

// Makes the fallback for one gun sound: kind 0 is a shot, 1 a click and any other value a burst of
// noise. The noise takes seed + 1, so for an assault gun the shot uses 120 and the reload 121.
Clip gun_placeholder(const std::string& name, bool assault, int kind) {
    const std::uint32_t seed = assault ? 120 : 110;
    switch (kind) {
    case 0:
        return renamed(tf::synth_shot(kRate, seed), name.c_str());
    case 1:
        return renamed(tf::synth_click(kRate), name.c_str());
    default:
        return tf::synth_noise(name, assault ? 1.0f : 1.3f, kRate, 0.4f, 0.5f, seed + 1,
                               {0.01f, 0.2f, 0.1f, 0.1f});
    }
}

// Reads the index on each call, so callers fetch it once and reuse it for all their lookups.
tf::SoundIndex sound_index() {
    return tf::SoundIndex::read(tf::Engine::current().resources().root() / "sounds");
}

std::shared_ptr<const tf::ClipLoader> clip_loader() {
    return tf::audio_engine().clip_loader();
}

tf::GameObject& build_registry(tf::Transform* parent) {
    auto& root = tf::GameObject::create("Sound_Manager", parent);
    auto* registry = root.add_component<Sound_Manager>();
    const tf::SoundIndex index = sound_index();
    const auto loader = clip_loader();
    for (const SourceDef& def : kSources) {
        auto& child = tf::GameObject::create(def.name, &root.transform());
        auto* source = child.add_component<tf::AudioSource>();
        // Keeps the sources, looping ones included, from all starting together when the registry
        // appears.
        source->play_on_awake = false;
        // The fallback is an argument and so is evaluated even if the index has the sound; the
        // first registry therefore pays for synthesising the whole set.
        source->set_clip(tf::load_sound(index, def.name, loader, clips().at(def.name)));
        source->set_loop(def.loop);
        source->set_volume(def.volume);
        registry->*def.field = source;
    }
    return root;
}

tf::Text& add_text(tf::GameObject& parent, const char* name, tf::Vector2 pos) {
    auto& go = tf::GameObject::create(name, &parent.transform());
    auto* text = go.add_component<tf::Text>();
    text->text = "100%";
    text->font_size = 28;
    text->alignment = tf::TextAnchor::MiddleLeft;
    auto& rt = tf::RectTransform::of(go);
    rt.set_size({120, 40});
    rt.set_anchored_position(pos);
    return *text;
}

tf::Slider& add_slider(tf::GameObject& parent, const char* name, tf::Vector2 pos, Sounds* sounds,
                       const char* on_change) {
    auto& go = tf::GameObject::create(name, &parent.transform());
    go.add_component<tf::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    auto* slider = go.add_component<tf::Slider>();
    // Authored at full volume; the stored value replaces it when the settings start.
    slider->set_value_without_notify(1);
    // Connected after the starting value is set. The target is given by method name, so renaming
    // that method of Sounds means changing the string too.
    slider->on_value_changed.add_call(sounds, on_change);
    auto& rt = tf::RectTransform::of(go);
    rt.set_size({360, 30});
    rt.set_anchored_position(pos);
    ui::slider_look(*slider, 30);
    return *slider;
}

} // namespace

// Returns the clips in the order fire, ready, reload. A name is prefix plus part, for example
// Gun_Assault_Fire, and serves both the index lookup and the fallback. Any class other than
// Assault gets the sniper names.
GunSounds gun_sounds(GunSoundClass gun) {
    const bool assault = gun == GunSoundClass::Assault;
    const std::string prefix = assault ? "Gun_Assault_" : "Gun_Sniper_";
    const tf::SoundIndex index = sound_index();
    const auto loader = clip_loader();
    auto one = [&](const char* what, int kind) {
        const std::string name = prefix + what;
        // The fallback is made anew on each call, unlike the cached registry clips, so this suits
        // set-up better than every shot.
        return tf::load_sound(index, name, loader, gun_placeholder(name, assault, kind));
    };
    return {one("Fire", 0), one("Ready", 1), one("Reload", 2)};
}

const tf::Prefab& sound_registry_prefab() {
    static const tf::Prefab prefab{"Sound_Manager", build_registry};
    return prefab;
}

// The registry may be null: the four source fields of Sounds are then left alone, and the canvas
// is still built.
tf::GameObject& build_sound_settings(Sound_Manager* registry) {
    tf::Engine& engine = tf::Engine::current();
    // Paired with end_build() below; an early return in between would leave the build open.
    engine.begin_build();
    auto& root = tf::GameObject::create("SoundSettings");
    // Sounds first: it takes the authored volumes at start, before the settings move the sliders.
    auto* sounds = root.add_component<Sounds>();
    auto* settings = root.add_component<SoundManager>();
    if (registry) {
        sounds->Music_Menu = registry->Sound_Menu;
        sounds->Music_LC = registry->Sound_Levelcomplete;
        sounds->Music_LF = registry->Sound_LeveFail;
        sounds->Sound_Button = registry->Sound_Button;
    }

    auto& canvas_go = tf::GameObject::create("Canvas_SoundSettings", &root.transform());
    auto* canvas = canvas_go.add_component<tf::Canvas>();
    canvas->sort_order = 20;
    // Disables the canvas component and not its object, so the controls exist but stay hidden
    // until the canvas is enabled.
    canvas->set_enabled(false);

    // Label and slider share a row: with centred rects a 360-wide slider at x 0 ends at 180, just
    // where the 120-wide label at 240 begins.
    settings->Text_MusicVol = &add_text(canvas_go, "Text_MusicVol", {240, 80});
    settings->Slider_Music = &add_slider(canvas_go, "Slider_Music", {0, 80}, sounds, "SetVolume_Music");
    settings->Text_SoundVol = &add_text(canvas_go, "Text_SoundVol", {240, 20});
    settings->Slider_Sound = &add_slider(canvas_go, "Slider_Sound", {0, 20}, sounds, "SetVolume_Sound");

    auto& switch_go = tf::GameObject::create("Btn_Mute", &canvas_go.transform());
    switch_go.add_component<tf::Image>()->color = {0.3f, 0.3f, 0.3f, 1};
    switch_go.add_component<tf::Button>()->on_click.add_call(settings, "SwitchBtn");
    auto& switch_rt = tf::RectTransform::of(switch_go);
    switch_rt.set_size({112, 48});
    switch_rt.set_anchored_position({0, -50});

    auto& knob_go = tf::GameObject::create("Knob", &switch_go.transform());
    auto* knob = knob_go.add_component<tf::Image>();
    // The knob covers part of the switch, so it must let taps through to the button on its parent.
    knob->raycast_target = false;
    tf::RectTransform::of(knob_go).set_size({48, 48});
    knob_go.transform().set_local_position({SoundManager::KnobOnX, SoundManager::KnobY, 0});
    settings->TargetImage = knob;
    // The knob is placed on the on side above, so its target is the mirrored x on the other side.
    settings->TargetPosInDir = -SoundManager::KnobOnX;

    engine.end_build();
    return root;
}

// Instantiates the registry first, because the settings copy its sources while they are built.
// Only the registry is returned to the caller.
Sound_Manager& build_persistent_sound_objects() {
    tf::Engine& engine = tf::Engine::current();
    auto& registry_go = engine.instantiate(sound_registry_prefab());
    auto* registry = registry_go.get_component<Sound_Manager>();
    build_sound_settings(registry);
    return *registry;
}

} // namespace prefabs
