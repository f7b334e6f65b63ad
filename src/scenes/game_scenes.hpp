#pragma once
// The game's scenes in build order: the start-up scene (0), "Menu" (1), "Loading" (2), and the rest
// as they come.

namespace tf {
class SceneManager;
}

namespace scenes {

/// Scene names, as the game's components and the loading screen use them.
inline constexpr const char* kStartup = "Startup";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kGunSelection = "Gun_Selection";

/// Registers every scene with its build index.
void register_game_scenes(tf::SceneManager& scenes);

} // namespace scenes
