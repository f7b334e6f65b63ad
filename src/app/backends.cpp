/*
 * Assembles the set of implementations an engine is built with. The windowed set starts as the
 * headless one and then swaps the audio device and adds a clip loader, so a change to the headless
 * set reaches both. Both take their device from one function, which turns a failed open into a
 * silent device, so neither checks for null.
 */
#include "app/backends.hpp"

#include "engine/backends/bullet/bullet_physics_world.hpp"
#include "engine/backends/curl/curl_transfer.hpp"
#include "engine/backends/null/null_audio_device.hpp"
#include "engine/backends/null/null_transfer.hpp"
#include "engine/backends/openal/openal_audio_device.hpp"
#include "engine/backends/openal/sound_file.hpp"
#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/pref_store.hpp"

namespace tf::app {
namespace {

// The offline choice is made once, here; the returned factory keeps it and makes a transfer only
// when called.
TransferFactory network(bool offline) {
    if (offline) return [] { return std::unique_ptr<Transfer>(std::make_unique<NullTransfer>()); };
    return [] { return make_curl_transfer(); };
}

} // namespace

std::unique_ptr<AudioDevice> open_audio_device(bool headless, const AudioDeviceOpener& open_real) {
    if (headless) return std::make_unique<NullAudioDevice>();
    std::unique_ptr<AudioDevice> device = open_real ? open_real() : OpenAlAudioDevice::open();
    if (device) {
        log_info("audio: {}", device->name());
        return device;
    }
    log_warn("audio: no sound device could be opened; the game runs without sound");
    return std::make_unique<NullAudioDevice>();
}

EngineBackends headless_backends(bool offline) {
    EngineBackends b;
    b.physics_world = make_bullet_physics_world();
    b.audio_device = open_audio_device(true);
    // Decoding needs no display, so headless runs read downloaded pictures (the menu ad) too.
    b.image_codec = std::make_unique<SdlImageCodec>();
    b.transfer = network(offline);
    b.prefs = std::make_unique<MemoryPrefStore>();
    return b;
}

EngineBackends windowed_backends(bool offline) {
    EngineBackends b = headless_backends(offline);
    // Replaces the silent device that came with the headless set. No opener is passed, so OpenAL
    // is tried.
    b.audio_device = open_audio_device(false);
    b.clip_loader = std::make_shared<SoundFileLoader>();
    return b;
}

} // namespace tf::app
