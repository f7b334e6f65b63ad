#pragma once
// TerrainRenderer: a height field drawn with its theme's ground materials.
//
//   set_heights      the same grid a TerrainCollider takes (width x depth samples, heights[k * width
//                    + i] at local (i * cell_x, height, k * cell_z)); builds the mesh
//   theme            Forest (grass, earth, rock) or Desert (sand, stone); set before set_heights
//   terrain_color    the ground colour at a relative height (0 = the field's lowest sample, 1 = its
//                    highest) and a slope (degrees from level)
//
// Blend rules (smoothstep between the edges given):
//   Forest   grass; earth from 12 to 24 degrees; rock from 30 to 42 degrees, and on tops above
//            0.8 .. 0.95 of the height range
//   Desert   sand; stone from 18 to 32 degrees, and on tops above 0.85 .. 1.0 of the height range
// The mesh keeps these colours per vertex, varied a little per sample so that the ground is not
// flat paint; the material multiplies them (white, lit, by default).

#include <span>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tf {

enum class TerrainTheme { Forest, Desert };

/// The theme's base colours: ground (grass, sand), mid (earth; unused in the desert), rock (rock,
/// stone).
struct TerrainPalette {
    Color ground, mid, rock;
};
TerrainPalette terrain_palette(TerrainTheme theme);

/// The blended ground colour (see the rules above); inputs are clamped (height to 0..1, slope to
/// 0..90).
Color terrain_color(TerrainTheme theme, float relative_height, float slope_degrees);

class TerrainRenderer : public RendererComponent {
    TF_COMPONENT(TerrainRenderer, RendererComponent)
public:
    TerrainTheme theme = TerrainTheme::Forest;

    /// Bad data (fewer than 2 x 2 samples, a heights array of the wrong length) is reported and
    /// leaves the terrain without a mesh.
    void set_heights(int width, int depth, std::vector<float> heights, float cell_x, float cell_z);
};

} // namespace tf
