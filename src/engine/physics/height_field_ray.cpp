/*
 * Casts a ray against a grid of height samples that starts at x = z = 0, each cell being two
 * triangles. The constructor records the lowest and highest sample of each square chunk of cells.
 * raycast() clips the ray to the grid's bounds, walks the chunks it crosses, skips those whose
 * heights it misses, and walks the cells of the rest down to the triangle test. Throughout, t is a
 * fraction of delta, so both walks and the result share one scale.
 */
#include "engine/physics/height_field_ray.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/log.hpp"

namespace tf {
namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

/// Narrows [t0, t1] to where p + d t lies in [lo, hi]; false when nothing is left.
bool clip(float p, float d, float lo, float hi, float& t0, float& t1) {
    // A nearly parallel ray is inside for its whole length or not at all, which avoids dividing by
    // almost zero. Otherwise, p = 2 and d = -4 on 0 to 10 give 0.5 and -2; after the swap, a range
    // of 0 to 1 narrows to 0 to 0.5.
    if (std::fabs(d) < 1e-12f) return p >= lo && p <= hi;
    float a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

/// Visits, in ray order, the unit cells of an nx × nz grid that x + dx t, z + dz t crosses for t in
/// [t0, t1], with each cell's part of that range; stops when visit returns true (and returns true).
template <class Visit>
bool walk(float x, float z, float dx, float dz, float t0, float t1, int nx, int nz, Visit&& visit) {
    // Clamped because a ray entering on the far edge floors to nx, one past the last cell.
    int ix = std::clamp(static_cast<int>(std::floor(x + dx * t0)), 0, nx - 1);
    int iz = std::clamp(static_cast<int>(std::floor(z + dz * t0)), 0, nz - 1);
    int step_x = dx > 0 ? 1 : -1, step_z = dz > 0 ? 1 : -1;
    float delta_x = dx != 0 ? std::fabs(1 / dx) : infinity;
    float delta_z = dz != 0 ? std::fabs(1 / dz) : infinity;
    // The t at which the ray meets the coming border on each axis; the smaller one decides the
    // step. From (0.5, 0.5) along (1, 0.5) they are 0.5 and 1, so t from 0 to 2 visits (0,0),
    // (1,0), (1,1) and (2,1).
    float next_x = dx != 0 ? (static_cast<float>(ix + (dx > 0)) - x) / dx : infinity;
    float next_z = dz != 0 ? (static_cast<float>(iz + (dz > 0)) - z) / dz : infinity;
    float t = t0;
    for (int guard = nx + nz + 2; guard > 0; --guard) {
        // Rounding can put a border slightly behind t; the max keeps the range from running
        // backwards.
        float until = std::max(t, std::min({next_x, next_z, t1}));
        if (visit(ix, iz, t, until)) return true;
        if (until >= t1) return false;
        t = until;
        if (next_x < next_z) {
            ix += step_x;
            next_x += delta_x;
            if (ix < 0 || ix >= nx) return false;
        } else {
            iz += step_z;
            next_z += delta_z;
            if (iz < 0 || iz >= nz) return false;
        }
    }
    return false;
}

/// Two-sided segment-triangle test (Möller-Trumbore); t along delta.
bool hit_triangle(Vector3 from, Vector3 delta, Vector3 a, Vector3 b, Vector3 c, float& t) {
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 p = Vector3::cross(delta, e2);
    float det = Vector3::dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1 / det;
    Vector3 s = from - a;
    float u = Vector3::dot(s, p) * inv;
    // The tolerance keeps a ray on a shared edge from slipping between two triangles. The range of
    // t is left to the caller.
    if (u < -1e-6f || u > 1 + 1e-6f) return false;
    Vector3 q = Vector3::cross(s, e1);
    float v = Vector3::dot(delta, q) * inv;
    if (v < -1e-6f || u + v > 1 + 1e-6f) return false;
    t = Vector3::dot(e2, q) * inv;
    return true;
}

} // namespace

HeightGrid::HeightGrid(int width, int depth, std::vector<float> heights, float cell_x, float cell_z)
    : width_(width), depth_(depth), heights_(std::move(heights)), cell_x_(cell_x), cell_z_(cell_z) {
    TF_ASSERT(width >= 2 && depth >= 2 && cell_x > 0 && cell_z > 0,
              "height grid of fewer than 2 x 2 samples");
    TF_ASSERT(heights_.size() == static_cast<std::size_t>(width) * depth, "height grid sample count");
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    min_height_ = *lo;
    max_height_ = *hi;
    // Rounds up over width - 1 cells: if chunk were 16, 33 samples would make 2 chunks and 34
    // would make 3.
    chunks_x_ = (width - 1 + chunk - 1) / chunk;
    chunks_z_ = (depth - 1 + chunk - 1) / chunk;
    chunk_min_.assign(static_cast<std::size_t>(chunks_x_) * chunks_z_, infinity);
    chunk_max_.assign(chunk_min_.size(), -infinity);
    for (int k = 0; k < depth; ++k)
        for (int i = 0; i < width; ++i) {
            float h = sample(i, k);
            // A sample on a chunk border belongs to the chunks on both sides.
            for (int ck = std::max(0, (k - 1) / chunk); ck <= std::min(chunks_z_ - 1, k / chunk); ++ck)
                for (int ci = std::max(0, (i - 1) / chunk); ci <= std::min(chunks_x_ - 1, i / chunk); ++ci) {
                    std::size_t c = static_cast<std::size_t>(ck) * chunks_x_ + ci;
                    chunk_min_[c] = std::min(chunk_min_[c], h);
                    chunk_max_[c] = std::max(chunk_max_[c], h);
                }
        }
}

// Splits the cell along the p10-p01 diagonal and keeps the nearer hit, with best shrinking from
// max_t. Both cross products point up on flat ground; the normal is then flipped if needed to face
// the incoming ray. On a miss, t and normal stay untouched.
bool HeightGrid::hit_cell(int i, int k, Vector3 from, Vector3 delta, float max_t, float& t,
                          Vector3& normal) const {
    float x0 = i * cell_x_, x1 = (i + 1) * cell_x_, z0 = k * cell_z_, z1 = (k + 1) * cell_z_;
    Vector3 p00{x0, sample(i, k), z0}, p10{x1, sample(i + 1, k), z0};
    Vector3 p01{x0, sample(i, k + 1), z1}, p11{x1, sample(i + 1, k + 1), z1};
    float best = max_t, s;
    bool found = false;
    if (hit_triangle(from, delta, p00, p01, p10, s) && s >= 0 && s <= best) {
        best = s;
        normal = Vector3::cross(p01 - p00, p10 - p00);
        found = true;
    }
    if (hit_triangle(from, delta, p10, p01, p11, s) && s >= 0 && s <= best) {
        best = s;
        normal = Vector3::cross(p01 - p10, p11 - p10);
        found = true;
    }
    if (!found) return false;
    t = best;
    normal = normal.normalized();
    if (Vector3::dot(normal, delta) > 0) normal = -normal;
    return true;
}

bool HeightGrid::raycast(Vector3 from, Vector3 delta, float max_t, float& t, Vector3& normal) const {
    float t0 = 0, t1 = max_t;
    if (!clip(from.x, delta.x, 0, (width_ - 1) * cell_x_, t0, t1)) return false;
    if (!clip(from.y, delta.y, min_height_, max_height_, t0, t1)) return false;
    if (!clip(from.z, delta.z, 0, (depth_ - 1) * cell_z_, t0, t1)) return false;

    // In cell units for the walks.
    float gx = from.x / cell_x_, gz = from.z / cell_z_;
    float gdx = delta.x / cell_x_, gdz = delta.z / cell_z_;
    auto y_range = [&](float ta, float tb) -> std::pair<float, float> {
        float ya = from.y + delta.y * ta, yb = from.y + delta.y * tb;
        return {std::min(ya, yb), std::max(ya, yb)};
    };
    // Room in the height comparisons, so that rounding does not reject a chunk or cell the ray
    // just touches.
    constexpr float slack = 1e-4f;
    auto cells = [&](int i, int k, float ta, float tb) {
        auto [lo, hi] = y_range(ta, tb);
        float c00 = sample(i, k), c10 = sample(i + 1, k), c01 = sample(i, k + 1), c11 = sample(i + 1, k + 1);
        if (lo > std::max({c00, c10, c01, c11}) + slack || hi < std::min({c00, c10, c01, c11}) - slack)
            return false;
        return hit_cell(i, k, from, delta, max_t, t, normal);
    };
    auto chunks = [&](int ci, int ck, float ta, float tb) {
        auto [lo, hi] = y_range(ta, tb);
        std::size_t c = static_cast<std::size_t>(ck) * chunks_x_ + ci;
        if (lo > chunk_max_[c] + slack || hi < chunk_min_[c] - slack) return false;
        // gx and gz count cells from the grid's origin, hence the whole grid's size here; the
        // range ta to tb is what holds the walk to this chunk. Chunks and cells come in ray order,
        // so the first hit ends both walks.
        return walk(gx, gz, gdx, gdz, ta, tb, width_ - 1, depth_ - 1, cells);
    };
    constexpr float c = static_cast<float>(chunk);
    return walk(gx / c, gz / c, gdx / c, gdz / c, t0, t1, chunks_x_, chunks_z_, chunks);
}

} // namespace tf
