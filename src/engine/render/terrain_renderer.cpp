/*
 * Builds a height-field mesh and bakes a colour into each vertex from its relative height, its
 * slope and a little noise. The theme is read while set_heights() runs, so changing it later
 * doesn't recolour an existing mesh.
 */
#include "engine/render/terrain_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/mathf.hpp"

namespace tf {

TF_REGISTER(TerrainRenderer) {}

namespace {

// Eases from 0 at edge0 to 1 at edge1: with edges 12 and 24, x = 15 gives t = 0.25 and a result of
// about 0.16.
float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

/// A steady value in -1..1 per grid sample.
float sample_noise(int i, int k) {
    // Unsigned arithmetic lets the products wrap with a defined result.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(k) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

} // namespace

TerrainPalette terrain_palette(TerrainTheme theme) {
    if (theme == TerrainTheme::Desert)
        return {{0.86f, 0.72f, 0.48f, 1}, {0.78f, 0.60f, 0.40f, 1}, {0.58f, 0.46f, 0.38f, 1}};
    return {{0.33f, 0.52f, 0.20f, 1}, {0.45f, 0.36f, 0.24f, 1}, {0.50f, 0.49f, 0.47f, 1}};
}

Color terrain_color(TerrainTheme theme, float relative_height, float slope_degrees) {
    float h = std::clamp(relative_height, 0.0f, 1.0f);
    float s = std::clamp(slope_degrees, 0.0f, 90.0f);
    TerrainPalette p = terrain_palette(theme);
    if (theme == TerrainTheme::Desert) {
        float stone = std::max(smooth(18, 32, s), smooth(0.85f, 1.0f, h));
        return mix(p.ground, p.rock, stone);
    }
    Color c = mix(p.ground, p.mid, smooth(12, 24, s));
    // Either steepness or height is enough for rock. At 36 degrees on low ground the slope term is
    // 0.5, halfway from mid to rock.
    float rock = std::max(smooth(30, 42, s), smooth(0.8f, 0.95f, h));
    return mix(c, p.rock, rock);
}

void TerrainRenderer::set_heights(int width, int depth, std::vector<float> heights, float cell_x,
                                  float cell_z) {
    mesh = make_height_field(heights, width, depth, cell_x, cell_z);
    if (mesh->positions.empty()) { // make_height_field has reported it
        mesh.reset();
        return;
    }
    float lo = mesh->positions[0].y, hi = lo;
    for (const Vector3& p : mesh->positions)
        lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    // The floor keeps a flat field from dividing by zero; its relative heights all become 0.
    float range = std::max(hi - lo, 1e-4f);
    mesh->colors.resize(mesh->positions.size());
    for (int k = 0; k < depth; ++k)
        for (int i = 0; i < width; ++i) {
            size_t v = static_cast<size_t>(k * width + i);
            // For a unit normal, y is the cosine of the slope, so 0.866 means about 30 degrees.
            // The clamp stops rounding past 1 from making acos return NaN.
            float slope = std::acos(std::clamp(mesh->normals[v].y, -1.0f, 1.0f)) * mathf::rad2deg;
            Color c = terrain_color(theme, (mesh->positions[v].y - lo) / range, slope);
            // Scales brightness by 0.94 to 1.06, equally for all three channels, so the hue stays.
            float n = 1 + 0.06f * sample_noise(i, k);
            mesh->colors[v] = {c.r * n, c.g * n, c.b * n, 1};
        }
}

} // namespace tf
