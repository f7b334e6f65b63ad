/*
 * Selects the sound output at run time: the one-argument overload passes the OpenAL opener to the
 * other, which calls it unless the run is headless.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/backends/null/null_audio_device.hpp"
#include "engine/backends/openal/openal_audio_device.hpp"
#include "engine/core/log.hpp"

namespace tf {

std::unique_ptr<AudioDevice> open_audio_device(bool headless) {
    return open_audio_device(headless, &OpenAlAudioDevice::open);
}

std::unique_ptr<AudioDevice> open_audio_device(bool headless, const AudioDeviceOpener& open_real) {
    if (headless) return std::make_unique<NullAudioDevice>();
    // Calling an empty std::function would throw, so an empty opener is handled like one that
    // returned nullptr.
    if (open_real) {
        if (std::unique_ptr<AudioDevice> device = open_real()) {
            log_info("audio: {}", device->name());
            return device;
        }
    }
    log_warn("audio: no sound device could be opened; the game runs without sound");
    return std::make_unique<NullAudioDevice>();
}

} // namespace tf
