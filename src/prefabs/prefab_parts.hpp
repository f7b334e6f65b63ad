#pragma once
// Small builders the prefabs share: a coloured box object and the pieces of animation clips.
//
//   box(name, parent, pos, size, color)   an object at `pos` (local) with a box mesh
//   euler_track / position_track          keyed local rotations (Euler degrees) / positions of a path
//   clip(name, length, loop, tracks)      an animation clip of those tracks

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/scene/game_object.hpp"

namespace prefabs::parts {

tf::GameObject& box(const std::string& name, tf::Transform* parent, tf::Vector3 pos, tf::Vector3 size,
                    tf::Color color);
tf::Track euler_track(std::string path, std::vector<std::pair<float, tf::Vector3>> keys);
tf::Track position_track(std::string path, std::vector<std::pair<float, tf::Vector3>> keys);
tf::Clip clip(std::string name, float len, bool loop, std::vector<tf::Track> tracks);

} // namespace prefabs::parts
