#pragma once
// Meshes: triangle lists with normals and texture coordinates, and builders for common shapes.
//
//   Bounds        axis-aligned box (center, extents): min, max, size, contains, encapsulate,
//                 transformed (the box around a transformed box)
//   Mesh          name, positions, normals, uvs, colors, bone_weights, indices (three per
//                 triangle), bounds; recalculate_bounds, recalculate_normals, triangle_count, valid
//   BoneWeight    up to four bones per vertex (indices into the skinned renderer's bones)
//   builders      make_box, make_sphere, make_capsule, make_cylinder, make_cone, make_plane,
//                 make_height_field
//
// Winding: seen from outside, a triangle's corners run counter-clockwise, so the usual OpenGL
// front-face rule (GL_CCW) holds once the renderer has projected the game's left-handed space.
// In the game's own left-handed coordinates (x right, y up, z forward) this means the outward
// normal of triangle (a, b, c) is cross(c - a, b - a); cross(b - a, c - a) points inward.
// Every builder gives unit outward normals and uvs in 0..1; shapes are centred on the origin
// except the plane (in the xz plane through the origin) and the height field (corner at the origin).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/vector.hpp"

namespace tf {

struct Bounds {
    Vector3 center{};
    Vector3 extents{}; ///< half the size on each axis

    static Bounds from_min_max(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    /// Inside or on the faces.
    bool contains(Vector3 p) const;
    /// Grows to include the point.
    void encapsulate(Vector3 p);
    /// The axis-aligned box around this box after the transform `m`.
    Bounds transformed(const Matrix4x4& m) const;
};

/// The bones moving one vertex: weights sum to 1 (unused slots weigh 0).
struct BoneWeight {
    std::uint16_t index[4] = {0, 0, 0, 0};
    float weight[4] = {1, 0, 0, 0};
};

struct Mesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;         ///< one per position (may be empty for unlit meshes)
    std::vector<Vector2> uvs;             ///< one per position (may be empty)
    std::vector<Color> colors;            ///< one per position (may be empty: white), multiplies the material
    std::vector<BoneWeight> bone_weights; ///< one per position for skinned meshes (may be empty)
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    size_t vertex_count() const { return positions.size(); }
    size_t triangle_count() const { return indices.size() / 3; }
    /// Sets bounds to the box around all positions (zero box for an empty mesh).
    void recalculate_bounds();
    /// Smooth normals: each vertex gets the normalized sum of its triangles' area-weighted outward
    /// normals (see the winding rule above).
    void recalculate_normals();
    /// Whole triangles, every index in range, normals, uvs, colors and bone weights empty or one per
    /// position.
    bool valid() const;
};

using MeshRef = std::shared_ptr<Mesh>;

/// A box of the given size: 24 vertices (4 per face, flat normals), 12 triangles.
MeshRef make_box(Vector3 size = Vector3::one());
/// A latitude/longitude sphere: (latitudes + 1) x (longitudes + 1) vertices (the seam is doubled),
/// 2 x longitudes x (latitudes - 1) triangles (one per longitude at each pole).
/// Segment counts are clamped to at least 3 longitudes and 2 latitudes.
MeshRef make_sphere(float radius = 0.5f, int longitudes = 24, int latitudes = 16);
/// A capsule along y of total height `height` (caps included; below 2 x radius it is a sphere).
/// Each cap is a half sphere of latitudes / 2 rings (latitudes is rounded up to even, at least 2).
MeshRef make_capsule(float radius = 0.5f, float height = 2.0f, int longitudes = 24, int latitudes = 16);
/// A closed cylinder along y: 4 x segments triangles (side and two caps), 4 x segments + 6 vertices.
MeshRef make_cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// A closed cone along y, base at -height/2, tip at +height/2: 2 x segments triangles,
/// 3 x segments + 3 vertices (the tip has one vertex per side segment for smooth side normals).
MeshRef make_cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// A plane in xz facing +y, width along x and depth along z, split into cells:
/// (cells_x + 1) x (cells_z + 1) vertices, 2 x cells_x x cells_z triangles.
MeshRef make_plane(float width = 10.0f, float depth = 10.0f, int cells_x = 1, int cells_z = 1);
/// A terrain grid with the physics height-field layout: sample (i, k), i = 0..width-1 along x,
/// k = 0..depth-1 along z, is heights[k * width + i] and sits at (i * cell_x, height, k * cell_z).
/// Normals from central differences (facing up). Fewer than 2 x 2 samples or a heights array of
/// the wrong length is bad data and gives an empty mesh.
MeshRef make_height_field(std::span<const float> heights, int width, int depth, float cell_x = 1.0f,
                          float cell_z = 1.0f);

} // namespace tf
