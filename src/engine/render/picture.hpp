#pragma once
// Pictures of the content folder for the UI and the world's billboards.
//
//   load_picture   content/pictures/<name>.png as a sprite of the whole picture, cached by name for
//                  the process; a missing or bad file is reported once and gives a sprite of that
//                  name without pixels (drawn as a plain rectangle of the image's colour)

#include <string_view>

#include "engine/ui/sprite.hpp"

namespace tf {

class Engine;

SpriteRef load_picture(Engine& engine, std::string_view name);

} // namespace tf
