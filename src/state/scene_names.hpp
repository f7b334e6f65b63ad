#pragma once
// The names of the scenes the game's components ask for (the build order is in scenes/game_scenes).

namespace scenes {

inline constexpr const char* kStartup = "Startup";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kLoading = "Loading";

} // namespace scenes
