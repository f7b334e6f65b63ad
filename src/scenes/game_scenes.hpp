#pragma once
// The game's scenes in build order: the start-up scene (0), "Menu" (1), "Loading" (2), and the rest
// as they come.

#include "state/scene_names.hpp"

namespace tf {
class SceneManager;
}

namespace scenes {

/// Registers every scene with its build index.
void register_game_scenes(tf::SceneManager& scenes);

} // namespace scenes
