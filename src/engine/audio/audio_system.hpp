#pragma once
// Choosing the audio device at start-up.
//
//   open_audio_device(headless)   the null device for headless runs, else OpenAL, else the null device
//
// The game always gets a working device: without sound hardware it runs silently with the same voice
// clocks as a headless run.

#include <functional>
#include <memory>

#include "engine/audio/audio_device.hpp"

namespace tf {

/// Opens a real output device; nullptr when none opens.
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

/// headless: the null device. Otherwise the OpenAL device, or, when no output opens, the null device
/// with one warning in the log. Never nullptr.
std::unique_ptr<AudioDevice> open_audio_device(bool headless);
/// The same with another way of opening the real device (tests).
std::unique_ptr<AudioDevice> open_audio_device(bool headless, const AudioDeviceOpener& open_real);

} // namespace tf
