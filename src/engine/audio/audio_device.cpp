/*
 * Brings volumes, pitches and seek times into the device's ranges, with comparisons written so
 * that NaN fails them and takes the low end.
 */
#include "engine/audio/audio_device.hpp"

#include <algorithm>

namespace tf {

float AudioDevice::clamp_volume(float volume) {
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float AudioDevice::clamp_pitch(float pitch) {
    return pitch > min_pitch ? std::min(pitch, max_pitch) : min_pitch;
}

double AudioDevice::clamp_time(const AudioClip* clip, double seconds) {
    if (clip == nullptr || !(seconds > 0.0)) return 0.0;
    return std::min(seconds, clip->length());
}

} // namespace tf
