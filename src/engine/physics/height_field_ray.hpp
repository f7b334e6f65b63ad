#pragma once
// Ray casts against a height grid that stop at the first hit.
//
//   HeightGrid            samples (i, k) at (i × cell_x, height, k × cell_z); each cell is two triangles
//                         split along the diagonal from (i + 1, k) to (i, k + 1)
//   HeightGrid::raycast   nearest hit of a segment: its fraction and the surface normal
//
// The physics backend uses it for terrain rays: a walk over 8 × 8-cell chunks with their height range,
// then over the cells of the chunks the ray can touch, ending in the first cell it hits. (Bullet's own
// height field ray visits every cell to the end of the ray, which for long rays over a terrain costs
// several times more, and it reports some false hits from below on grazing rays.) The triangulation
// matches Bullet's collision shape, so rays and contacts agree.

#include <vector>

#include "engine/core/vector.hpp"

namespace tf {

class HeightGrid {
public:
    /// Cells per chunk side in the coarse walk.
    static constexpr int chunk = 8;

    /// `heights` row-major, heights[k × width + i]; width and depth at least 2, cells above zero, and
    /// heights.size() == width × depth (the caller checks outside data first).
    HeightGrid(int width, int depth, std::vector<float> heights, float cell_x, float cell_z);

    /// The nearest hit of from + t × delta for t in 0..max_t, in the grid's frame: t, and the unit
    /// normal of the triangle hit, facing the ray's origin. Both sides of the surface are hit.
    bool raycast(Vector3 from, Vector3 delta, float max_t, float& t, Vector3& normal) const;

private:
    float sample(int i, int k) const { return heights_[static_cast<std::size_t>(k) * width_ + i]; }
    bool hit_cell(int i, int k, Vector3 from, Vector3 delta, float max_t, float& t, Vector3& normal) const;

    int width_, depth_;
    std::vector<float> heights_;
    float cell_x_, cell_z_;
    float min_height_, max_height_;
    int chunks_x_, chunks_z_;
    std::vector<float> chunk_min_, chunk_max_;
};

} // namespace tf
