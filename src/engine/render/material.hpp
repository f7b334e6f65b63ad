#pragma once
// Material: how a renderer colours its mesh.
//
//   name       for logs and scripts
//   shader     Unlit (colour x texture) or Lit (also shaded by the scene's lights)
//   color      multiplies the texture (white by default)
//   texture    the main picture; null draws the colour alone
//
// A renderer holds its own Material by value: changing one renderer's colour never touches another.

#include <memory>
#include <string>

#include "engine/core/color.hpp"
#include "engine/render/texture.hpp"

namespace tf {

enum class ShaderKind { Unlit, Lit };

struct Material {
    std::string name = "Default";
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
};

} // namespace tf
