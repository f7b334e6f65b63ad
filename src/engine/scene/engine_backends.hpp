#pragma once
// EngineBackends: what the app hands to a new Engine — one backend per service that needs one.
//
// The engine sees only the interfaces; the app (or the test support) picks the implementations:
// the real ones for a windowed run, the null ones (backends/null) for a headless run. The renderer
// and the window's input source are installed later by the window front-end, which needs the engine.

#include <memory>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/clip_loader.hpp"
#include "engine/net/transfer.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/render/image_codec.hpp"

namespace tf {

struct EngineBackends {
    std::unique_ptr<PhysicsWorld> physics_world; ///< required: the world of the physics system
    std::unique_ptr<AudioDevice> audio_device;   ///< required: the sound output (null: silent clocks)
    std::unique_ptr<ImageCodec> image_codec;     ///< required: picture decoding and PNG writing
    TransferFactory transfer;                    ///< required: a network backend per HttpClient / Downloader
    std::unique_ptr<PrefStore> prefs;            ///< optional: the save store (default: in memory)
    std::shared_ptr<ClipLoader> clip_loader;     ///< optional: sound files (none: no file is opened)
};

} // namespace tf
