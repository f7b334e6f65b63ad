/*
 * Computes the bounds and normals of triangle meshes, checks their arrays, and builds the basic
 * solids, planes and height fields. The builders share one path: they append vertices with their
 * normals first, then triangles whose winding is turned to agree with an outward hint, and hand
 * the mesh to finish(), which names it, measures its bounds and moves it into shared ownership.
 * Spheres and capsules differ only in the rows they pass to revolve(). Sizes and counts out of
 * range are replaced or raised to a minimum, while a bad height field yields an empty mesh.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"

namespace tf {

// ---- Bounds ----------------------------------------------------------------------------------

bool Bounds::contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::encapsulate(Vector3 p) {
    *this = from_min_max(Vector3::min(min(), p), Vector3::max(max(), p));
}

// Gives an axis-aligned box around the transformed box. Each new half-size adds the absolute share
// of the three old ones, so no corner sticks out: extents of 1 turned 45 degrees about z become
// 0.707 + 0.707 = 1.414 in x and y. Repeated rotations therefore keep growing the box; start from
// the original bounds each time.
Bounds Bounds::transformed(const Matrix4x4& m) const {
    Bounds out;
    out.center = m.multiply_point3x4(center);
    for (int r = 0; r < 3; ++r)
        out.extents[size_t(r)] = std::fabs(m.at(r, 0)) * extents.x + std::fabs(m.at(r, 1)) * extents.y +
                                 std::fabs(m.at(r, 2)) * extents.z;
    return out;
}

// ---- Mesh ------------------------------------------------------------------------------------

void Mesh::recalculate_bounds() {
    // The loop below is seeded from positions[0], which does not exist in an empty mesh.
    if (positions.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = Vector3::min(lo, p);
        hi = Vector3::max(hi, p);
    }
    bounds = Bounds::from_min_max(lo, hi);
}

void Mesh::recalculate_normals() {
    normals.assign(positions.size(), Vector3::zero());
    // Written as t + 2 < size so that an empty list cannot wrap around below zero; one or two
    // leftover indices are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A triangle with a bad index is skipped, so this can run on a mesh that valid() would
        // refuse.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Twice the area, pointing outward under the counter-clockwise-from-outside rule.
        Vector3 n = Vector3::cross(positions[c] - positions[a], positions[b] - positions[a]);
        // The cross product is added at its full length, so large triangles pull a shared vertex's
        // normal more than small ones.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals)
        n = n.normalized();
}

bool Mesh::valid() const {
    // The optional arrays must be either empty or exactly one entry per vertex. A mesh without
    // indices passes.
    if (indices.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != positions.size()) return false;
    if (!uvs.empty() && uvs.size() != positions.size()) return false;
    if (!colors.empty() && colors.size() != positions.size()) return false;
    if (!bone_weights.empty() && bone_weights.size() != positions.size()) return false;
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); });
}

// ---- builders --------------------------------------------------------------------------------

namespace {

std::uint32_t add_vertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

/// Adds triangle (a, b, c), swapping b and c if needed so that it faces `outward`.
void add_triangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    // For a (0,0,0), b (1,0,0), c (0,0,1) this gives (0,1,0), so the order a, b, c faces up and is
    // kept for an upward hint.
    Vector3 n = Vector3::cross(m.positions[c] - m.positions[a], m.positions[b] - m.positions[a]);
    // A dot product of exactly 0, as from a triangle without area, leaves the order alone.
    if (Vector3::dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

/// The outward hint of a triangle: the sum of its vertex normals.
Vector3 hint_of(const Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return m.normals[a] + m.normals[b] + m.normals[c];
}

// The corners must run around the edge in either direction, since the quad is split along a-c.
// Each half is oriented by its own vertex normals, so those must be in the mesh already.
void add_quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    add_triangle(m, a, b, c, hint_of(m, a, b, c));
    add_triangle(m, a, c, d, hint_of(m, a, c, d));
}

// Call this last: the bounds are measured once from the positions present now.
MeshRef finish(Mesh&& m, std::string name) {
    m.name = std::move(name);
    m.recalculate_bounds();
    return std::make_shared<Mesh>(std::move(m));
}

/// A ring of vertices: the surface of revolution about y at polar angle theta (0 = top), raised by
/// `lift`; v is the texture coordinate across the rows.
struct Row {
    float theta;
    float lift;
    float v;
};

/// Rows of a closed surface of revolution (sphere, capsule) from the top pole to the bottom pole.
MeshRef revolve(const std::vector<Row>& rows, float radius, int longitudes, std::string name) {
    // The rows must run from pole to pole with at least one between them; both callers ensure this
    // by using two or more latitudes.
    Mesh m;
    const int n = longitudes;
    for (const Row& row : rows) {
        float st = std::sin(row.theta), ct = std::cos(row.theta);
        // The first column is repeated at j = n, in the same place but with u = 1, so the texture
        // does not run backwards across the last segment.
        for (int j = 0; j <= n; ++j) {
            float phi = 2 * mathf::pi * float(j) / float(n);
            Vector3 normal{st * std::cos(phi), ct, st * std::sin(phi)};
            // The computed sine at pi need not be exactly 0; a fixed normal puts a pole row's
            // vertices all on one point.
            if (row.theta <= 0 || row.theta >= mathf::pi) normal = {0, ct > 0 ? 1.0f : -1.0f, 0};
            add_vertex(m, normal * radius + Vector3{0, row.lift, 0}, normal, {float(j) / float(n), row.v});
        }
    }
    const std::uint32_t stride = std::uint32_t(n + 1);
    const size_t last = rows.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        for (int j = 0; j < n; ++j) {
            // Corner a is at row i, column j; b lies below it, d beside it and c diagonally
            // across. With n = 4 the stride is 5, so i = 1, j = 2 gives a 7, b 12, c 13, d 8.
            std::uint32_t a = std::uint32_t(i) * stride + std::uint32_t(j);
            std::uint32_t b = a + stride, c = b + 1, d = a + 1;
            // A quad at a pole has two corners in one place, so its second triangle would have no
            // area and is left out.
            if (i == 0)
                add_triangle(m, a, b, c, hint_of(m, a, b, c)); // top pole: a and d coincide
            else if (i + 1 == last)
                add_triangle(m, a, b, d, hint_of(m, a, b, d)); // bottom pole: b and c coincide
            else
                add_quad(m, a, b, c, d);
        }
    }
    return finish(std::move(m), std::move(name));
}

float positive_or(float v, float fallback, const char* what) {
    // NaN fails the first test and infinity the second; zero is refused too.
    if (v > 0 && std::isfinite(v)) return v;
    report_bad_data("mesh builder", std::string(what) + " must be positive; using the default");
    return fallback;
}

} // namespace

MeshRef make_box(Vector3 size) {
    Mesh m;
    Vector3 h = size * 0.5f;
    // For each face: its outward normal and its "up" as seen from outside; right = cross(up, -normal).
    const Vector3 faces[6][2] = {
        {Vector3::right(), Vector3::up()},   {Vector3::left(), Vector3::up()},
        {Vector3::up(), Vector3::forward()}, {Vector3::down(), Vector3::back()},
        {Vector3::forward(), Vector3::up()}, {Vector3::back(), Vector3::up()},
    };
    // Each face gets four vertices of its own, because a shared corner could hold only one normal
    // and the edges would shade as if rounded.
    for (const auto& f : faces) {
        Vector3 n = f[0], up = f[1];
        // For the +x face, up (0,1,0) crossed with (-1,0,0) gives +z, which is to the right when
        // looking at that face from outside.
        Vector3 right = Vector3::cross(up, -n);
        Vector3 c = Vector3::scale(n, h);
        Vector3 u = Vector3::scale(right, h), v = Vector3::scale(up, h);
        std::uint32_t a = add_vertex(m, c - u - v, n, {0, 0});
        std::uint32_t b = add_vertex(m, c + u - v, n, {1, 0});
        std::uint32_t cc = add_vertex(m, c + u + v, n, {1, 1});
        std::uint32_t d = add_vertex(m, c - u + v, n, {0, 1});
        add_triangle(m, a, b, cc, n);
        add_triangle(m, a, cc, d, n);
    }
    return finish(std::move(m), "Box");
}

MeshRef make_sphere(float radius, int longitudes, int latitudes) {
    radius = positive_or(radius, 0.5f, "sphere radius");
    // These are the smallest counts that still enclose a volume: three sides, and one ring between
    // the poles.
    longitudes = std::max(longitudes, 3);
    latitudes = std::max(latitudes, 2);
    std::vector<Row> rows;
    for (int i = 0; i <= latitudes; ++i)
        rows.push_back({mathf::pi * float(i) / float(latitudes), 0, 1 - float(i) / float(latitudes)});
    return revolve(rows, radius, longitudes, "Sphere");
}

MeshRef make_capsule(float radius, float height, int longitudes, int latitudes) {
    radius = positive_or(radius, 0.5f, "capsule radius");
    longitudes = std::max(longitudes, 3);
    // An odd count is raised to the next even one, 7 to 8, so that a row falls exactly on the
    // equator where the capsule is split.
    latitudes = std::max(latitudes + (latitudes & 1), 2);
    // The height includes both caps. Radius 0.5 and height 2 leave a half body of 0.5; a height
    // below the diameter gives a plain sphere.
    const float half_body = std::max(0.0f, height * 0.5f - radius);
    const float total = 2 * (half_body + radius);
    const int half = latitudes / 2;
    std::vector<Row> rows;
    auto row = [&](int i, float lift) {
        float theta = mathf::pi * float(i) / float(latitudes);
        float y = std::cos(theta) * radius + lift;
        // Here v follows the height and not the angle, so the texture is not squeezed on the
        // straight part. In the example above the upper equator is at y 0.5, so v = (0.5 + 1) / 2
        // = 0.75.
        rows.push_back({theta, lift, (y + total * 0.5f) / total});
    };
    for (int i = 0; i <= half; ++i)
        row(i, half_body);
    // With a body the equator row is added a second time at the lower lift, and the quads between
    // the two copies form the straight side. Without one the copies would coincide and make quads
    // of no height, so the row is skipped. Eight latitudes give 10 rows with a body and 9 without.
    for (int i = half_body > 0 ? half : half + 1; i <= latitudes; ++i)
        row(i, -half_body);
    return revolve(rows, radius, longitudes, "Capsule");
}

MeshRef make_cylinder(float radius, float height, int segments) {
    radius = positive_or(radius, 0.5f, "cylinder radius");
    height = positive_or(height, 2.0f, "cylinder height");
    const int s = std::max(segments, 3);
    const float hy = height * 0.5f;
    Mesh m;
    auto dir = [&](int j) {
        float phi = 2 * mathf::pi * float(j) / float(s);
        return Vector3{std::cos(phi), 0, std::sin(phi)};
    };
    for (int j = 0; j <= s; ++j) {
        Vector3 d = dir(j);
        add_vertex(m, d * radius + Vector3{0, hy, 0}, d, {float(j) / float(s), 1});
        add_vertex(m, d * radius - Vector3{0, hy, 0}, d, {float(j) / float(s), 0});
    }
    for (int j = 0; j < s; ++j) {
        // Side vertices alternate top and bottom, so a column starts at 2 * j. For j = 1 the quad
        // is 2, 3, 5, 4.
        std::uint32_t top = std::uint32_t(2 * j), bottom = top + 1;
        add_quad(m, top, bottom, bottom + 2, top + 2);
    }
    // The caps repeat the rim vertices because their normals point along y, not outward as on the
    // side.
    for (float side : {1.0f, -1.0f}) {
        Vector3 n{0, side, 0};
        std::uint32_t centre = add_vertex(m, n * hy, n, {0.5f, 0.5f});
        for (int j = 0; j <= s; ++j) {
            Vector3 d = dir(j);
            add_vertex(m, d * radius + n * hy, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int j = 0; j < s; ++j)
            add_triangle(m, centre, centre + 1 + std::uint32_t(j), centre + 2 + std::uint32_t(j), n);
    }
    return finish(std::move(m), "Cylinder");
}

MeshRef make_cone(float radius, float height, int segments) {
    radius = positive_or(radius, 0.5f, "cone radius");
    height = positive_or(height, 1.0f, "cone height");
    const int s = std::max(segments, 3);
    const float hy = height * 0.5f;
    Mesh m;
    auto side_normal = [&](float phi) {
        // Perpendicular to the slope, which falls by height while moving out by radius. Radius 0.5
        // and height 1 give about 0.894 outward and 0.447 up.
        return Vector3{height * std::cos(phi), radius, height * std::sin(phi)}.normalized();
    };
    for (int j = 0; j <= s; ++j) {
        float phi = 2 * mathf::pi * float(j) / float(s);
        add_vertex(m, {radius * std::cos(phi), -hy, radius * std::sin(phi)}, side_normal(phi),
                   {float(j) / float(s), 0});
    }
    const std::uint32_t tips = std::uint32_t(m.positions.size());
    for (int j = 0; j < s; ++j) {
        // The tip is repeated for each segment, with the normal and u of the segment's middle, as
        // a single vertex could not face all sides. With four segments the first tip uses 45
        // degrees and u 0.125.
        float phi = 2 * mathf::pi * (float(j) + 0.5f) / float(s);
        add_vertex(m, {0, hy, 0}, side_normal(phi), {(float(j) + 0.5f) / float(s), 1});
    }
    for (int j = 0; j < s; ++j) {
        std::uint32_t tip = tips + std::uint32_t(j);
        add_triangle(m, tip, std::uint32_t(j), std::uint32_t(j + 1),
                     hint_of(m, tip, std::uint32_t(j), std::uint32_t(j + 1)));
    }
    const Vector3 down = Vector3::down();
    std::uint32_t centre = add_vertex(m, {0, -hy, 0}, down, {0.5f, 0.5f});
    for (int j = 0; j <= s; ++j) {
        float phi = 2 * mathf::pi * float(j) / float(s);
        float c = std::cos(phi), sn = std::sin(phi);
        add_vertex(m, {radius * c, -hy, radius * sn}, down, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
    }
    for (int j = 0; j < s; ++j)
        add_triangle(m, centre, centre + 1 + std::uint32_t(j), centre + 2 + std::uint32_t(j), down);
    return finish(std::move(m), "Cone");
}

MeshRef make_plane(float width, float depth, int cells_x, int cells_z) {
    width = positive_or(width, 10.0f, "plane width");
    depth = positive_or(depth, 10.0f, "plane depth");
    const int nx = std::max(cells_x, 1), nz = std::max(cells_z, 1);
    Mesh m;
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i) {
            float u = float(i) / float(nx), v = float(k) / float(nz);
            add_vertex(m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    const std::uint32_t stride = std::uint32_t(nx + 1);
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            std::uint32_t a = std::uint32_t(k) * stride + std::uint32_t(i);
            // One cell's corners in order around its edge, as add_quad needs; a + stride is the
            // same column one row further along z.
            add_quad(m, a, a + 1, a + 1 + stride, a + stride);
        }
    return finish(std::move(m), "Plane");
}

MeshRef make_height_field(std::span<const float> heights, int width, int depth, float cell_x, float cell_z) {
    // Testing the minimum sizes first keeps negative values out of the size_t product and zero out
    // of the divisions below. The negated comparisons also catch NaN cell sizes.
    if (width < 2 || depth < 2 || heights.size() != size_t(width) * size_t(depth) || !(cell_x > 0) ||
        !(cell_z > 0)) {
        report_bad_data("height field mesh", "needs at least 2 x 2 samples, width x depth heights and "
                                             "positive cell sizes");
        // Callers still get a mesh, only one without vertices, so the result is not null.
        return finish(Mesh{}, "HeightField");
    }
    Mesh m;
    auto h = [&](int i, int k) {
        // Samples are stored row by row along x, with k counting rows in z. A non-finite sample is
        // read as height 0, which also keeps it out of its neighbours' normals.
        float v = heights[size_t(k) * size_t(width) + size_t(i)];
        return std::isfinite(v) ? v : 0.0f;
    };
    for (int k = 0; k < depth; ++k)
        for (int i = 0; i < width; ++i) {
            // The slope is taken between the two neighbours, or between the sample and its one
            // neighbour at a border, where the span shrinks to one cell. Neighbours of height 1
            // and 5 with cells of 2 give (5 - 1) / (2 * 2) = 1.
            int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, width - 1);
            int k0 = std::max(k - 1, 0), k1 = std::min(k + 1, depth - 1);
            float dhdx = (h(i1, k) - h(i0, k)) / (float(i1 - i0) * cell_x);
            float dhdz = (h(i, k1) - h(i, k0)) / (float(k1 - k0) * cell_z);
            add_vertex(m, {float(i) * cell_x, h(i, k), float(k) * cell_z},
                       Vector3{-dhdx, 1, -dhdz}.normalized(),
                       {float(i) / float(width - 1), float(k) / float(depth - 1)});
        }
    const std::uint32_t stride = std::uint32_t(width);
    for (int k = 0; k + 1 < depth; ++k)
        for (int i = 0; i + 1 < width; ++i) {
            std::uint32_t a = std::uint32_t(k) * stride + std::uint32_t(i);
            // Both triangles share the diagonal from a to a + 1 + stride. Code that samples
            // heights between grid points must split cells the same way to match this surface.
            add_triangle(m, a, a + 1, a + 1 + stride, Vector3::up());
            add_triangle(m, a, a + 1 + stride, a + stride, Vector3::up());
        }
    return finish(std::move(m), "HeightField");
}

} // namespace tf
