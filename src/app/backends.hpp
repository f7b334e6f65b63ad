#pragma once
// Backends of a run: the one place that chooses every implementation the engine is given.
//
//   headless_backends(offline)   Bullet physics, the silent audio device, the SDL2_image picture
//                                codec (it needs no display), the curl network (the null one when
//                                offline), the in-memory save store, no sound-file loader (clip
//                                lengths come from the sound index)
//   windowed_backends(offline)   the same with the OpenAL device (silent when none opens) and the
//                                libsndfile sound-file loader
//   open_audio_device            the device choice and its silent fallback
//
// The save store in the data folder, the renderer and the window's input source come later, once
// the engine and its Application exist (GameApp, WindowFrontEnd).

#include <functional>
#include <memory>

#include "engine/audio/audio_device.hpp"
#include "engine/scene/engine_backends.hpp"

namespace tf::app {

/// Opens a real output device; nullptr when none opens.
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

/// headless: the null device. Otherwise what `open_real` opens (the OpenAL device by default), or,
/// when no output opens, the null device with one warning in the log. Never nullptr.
std::unique_ptr<AudioDevice> open_audio_device(bool headless, const AudioDeviceOpener& open_real = {});

EngineBackends headless_backends(bool offline);
EngineBackends windowed_backends(bool offline);

} // namespace tf::app
