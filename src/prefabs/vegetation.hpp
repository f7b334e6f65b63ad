#pragma once
// Plants and rocks of a hunting theme, drawn as instanced copies of the content models.
//
//   vegetation_layers(theme)   what grows in theme 1 (forest: pines, oaks, bushes, grass, boulders)
//                              or theme 2 (desert: cacti, dry bushes and grass, rocks, boulders)
//   place_vegetation(theme)    "Vegetation": one child per layer with an InstancedMeshRenderer; the
//                              copies come from a seeded pattern over the terrain's height field,
//                              so every run grows the same world, and stay clear of the player's
//                              stands, the lines from them to the creatures, and the creatures'
//                              routes and refuges
//   clear_of_paths(theme, p, r)
//                              whether a plant of radius r at p leaves those paths free

#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"

namespace scenes {
struct ThemeDef;
}

namespace prefabs {

struct VegetationLayer {
    std::string model; ///< a plant or rock model of the content folder
    int count = 0;     ///< copies tried over the whole terrain (fewer stand where paths run)
    float min_scale = 1, max_scale = 1;
    float clearance = 2; ///< how far the copy keeps from a path, in units at scale 1
};

std::vector<VegetationLayer> vegetation_layers(int theme);
tf::GameObject& place_vegetation(const scenes::ThemeDef& theme);
bool clear_of_paths(const scenes::ThemeDef& theme, tf::Vector2 p, float radius);

} // namespace prefabs
