#pragma once
// The headless, offline engine the component targets share: made once per fuzzing process, as
// the game makes it (in-memory save store, silent audio, no network).
#include <memory>

#include "app/backends.hpp"
#include "engine/scene/engine.hpp"
#include "quiet.hpp"

namespace tf::fuzz {

inline Engine& engine() {
    static std::unique_ptr<Engine> e = [] {
        quiet();
        return std::make_unique<Engine>(app::headless_backends(true));
    }();
    return *e;
}

} // namespace tf::fuzz
