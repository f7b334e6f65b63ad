#pragma once
// The two hunting scenes, built from their level data (scenes/level_data.hpp).
//
//   build_forest / build_desert   "1_Forest_Theme" / "2_Desert_Theme": the terrain, the light, the
//                                 objective canvas with one panel per level and the hunt button,
//                                 the 15 level objects (Level_Info with their creatures, routes,
//                                 refuges and the safari route), the player positions, the ten gun
//                                 rigs, the HUD, the minimap, the tutorial canvas (forest), the
//                                 result panels with the timer, the safari vehicle, and GameManager
//                                 holding them all
//   build_gameplay(theme)         the same for theme 1 or 2 (the level data already loaded)
//   build_theme_world(theme)      the theme's look alone: the sun, the terrain's renderer ("Terrain",
//                                 returned; no collider), the sky, fog and water ("Environment") and
//                                 the vegetation; the hunting scenes build on it and the menu shows
//                                 it behind its pages

namespace tf {
class GameObject;
class Scene;
} // namespace tf

namespace scenes {

struct ThemeDef;

tf::GameObject& build_theme_world(const ThemeDef& theme);
void build_gameplay(const ThemeDef& theme);
void build_forest(tf::Scene&);
void build_desert(tf::Scene&);

} // namespace scenes
