#pragma once
// The names of the scenes the game's components ask for (the build order is in scenes/game_scenes).

namespace scenes {

inline constexpr const char* kStartup = "Startup";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kGunSelection = "Gun_Selection";
inline constexpr const char* kForest = "1_Forest_Theme";
inline constexpr const char* kDesert = "2_Desert_Theme";

} // namespace scenes
