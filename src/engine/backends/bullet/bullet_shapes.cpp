// Bullet shapes from shape descriptions: primitives, hulls, triangle meshes and height fields.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/backends/bullet/bullet_world.hpp"
#include "engine/core/log.hpp"

namespace tf::bullet {
namespace {

// Bullet's default convex margin; boxes use less when they are thinner than twice this.
constexpr float default_margin = 0.04f;
// Bullet adds a hull's margin outside its points, so a hull collides as if it were this much
// thicker all round.
constexpr float hull_margin = 0.01f;

// Turns one description into a Shape. Bad input is reported and replaced by something usable, and
// every make overload leaves out.shape set, so broken data still yields a shape. Bullet only
// points into the vertices, indices and heights of concave shapes, so those buffers stay in the
// Shape and must live as long as it does.
class ShapeBuilder {
public:
    explicit ShapeBuilder(std::uint64_t user) : where_("physics body (user " + std::to_string(user) + ")") {}

    Shape build(const ShapeDesc& desc, Vector3 scale) {
        Shape out;
        // Sizes use the scale's magnitude and positions its sign, so a mirrored body still has
        // positive extents.
        Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        Vector3 center = desc.center;
        if (!finite(center)) {
            bad("non-finite shape centre, using zero");
            center = {};
        }
        // The type held in the variant picks the overload. This has to run before the centre is
        // added, because the height field assigns out.offset outright.
        std::visit([&](const auto& g) { make(out, g, scale, s); }, desc.geometry);
        // Signed scale: a centre at x = 1 scaled by -2 lands at x = -2.
        out.offset += btVector3(center.x * scale.x, center.y * scale.y, center.z * scale.z);
        return out;
    }

private:
    void bad(const std::string& what) const { report_bad_data(where_, what); }

    // Clamps the unscaled value, so callers whose shape needs a minimum clamp again after
    // multiplying by the scale.
    float size(float v, const char* what) const {
        if (!finite(v) || v < 0) {
            bad(std::string("bad ") + what + ", using the smallest size");
            return min_size;
        }
        return std::max(v, min_size);
    }

    void make(Shape& out, const BoxShape& box, Vector3, Vector3 s) {
        btVector3 he(size(box.half_extents.x, "box half extent") * s.x,
                     size(box.half_extents.y, "box half extent") * s.y,
                     size(box.half_extents.z, "box half extent") * s.z);
        // A scale of 0 or a small fraction can bring an extent back under min_size.
        he.setMax(btVector3(min_size, min_size, min_size));
        auto shape = std::make_unique<btBoxShape>(he);
        btScalar thinnest = std::min({he.x(), he.y(), he.z()});
        // Bullet takes a box's margin out of its inside, so it must stay below the thinnest half
        // extent: 0.05 gives a margin of 0.025, and 0.08 or more gives the full 0.04.
        shape->setMargin(std::min(btScalar(default_margin), thinnest * btScalar(0.5)));
        out.shape = std::move(shape);
    }

    void make(Shape& out, const SphereShape& sphere, Vector3, Vector3 s) {
        // A sphere can't be stretched, so the largest factor wins: radius 0.5 under (1, 2, 0.5)
        // becomes 1.
        float r = size(sphere.radius, "sphere radius") * std::max({s.x, s.y, s.z});
        out.shape = std::make_unique<btSphereShape>(std::max(r, min_size));
    }

    void make(Shape& out, const CapsuleShape& capsule, Vector3, Vector3 s) {
        int axis = capsule.axis;
        if (axis < 0 || axis > 2) {
            bad("capsule axis " + std::to_string(axis) + " is not 0, 1 or 2, using y");
            axis = 1;
        }
        float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(size(capsule.radius, "capsule radius") * across, min_size);
        float h = size(capsule.height, "capsule height") * along;
        // The described height includes both caps, while Bullet wants the middle part alone:
        // height 1.8 with radius 0.3 gives 1.2. A height below the diameter gives 0, which leaves
        // a sphere.
        float cylinder = std::max(0.0f, h - 2 * r);
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }

    void make(Shape& out, const MeshShape& mesh, Vector3 scale, Vector3) {
        out.vertices.reserve(mesh.vertices.size() * 3);
        bool reported = false;
        // The scale is baked into the vertices, sign included. A bad vertex is replaced and not
        // removed, since removal would shift the ones that later indices refer to.
        for (Vector3 v : mesh.vertices) {
            if (!finite(v)) {
                if (!reported) bad("non-finite mesh vertex, using zero");
                reported = true;
                v = {};
            }
            out.vertices.push_back(v.x * scale.x);
            out.vertices.push_back(v.y * scale.y);
            out.vertices.push_back(v.z * scale.z);
        }
        if (mesh.convex) {
            if (mesh.vertices.empty()) {
                bad("convex mesh without vertices, using a point");
                out.shape = std::make_unique<btSphereShape>(min_size);
                return;
            }
            // The hull copies these points, and optimizeConvexHull then reduces its copy to the
            // points that span the hull.
            auto hull = std::make_unique<btConvexHullShape>(out.vertices.data(),
                                                            static_cast<int>(mesh.vertices.size()),
                                                            static_cast<int>(3 * sizeof(btScalar)));
            hull->optimizeConvexHull();
            hull->setMargin(hull_margin);
            out.shape = std::move(hull);
            return;
        }
        out.concave = true;
        // Integer division rounds down to whole triangles: 8 indices give 6.
        std::size_t whole = mesh.indices.size() / 3 * 3;
        if (whole != mesh.indices.size()) bad("mesh index count is not a multiple of 3, dropping the rest");
        std::size_t dropped = 0;
        out.indices.reserve(whole);
        for (std::size_t i = 0; i < whole; i += 3) {
            std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // Bullet doesn't check indices itself, so one past the end would read outside the
            // vertex buffer.
            if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) {
                ++dropped;
                continue;
            }
            out.indices.push_back(static_cast<int>(a));
            out.indices.push_back(static_cast<int>(b));
            out.indices.push_back(static_cast<int>(c));
        }
        if (dropped) bad(std::to_string(dropped) + " mesh triangles index past the vertices, dropped");
        if (out.indices.empty()) {
            // A mesh with neither vertices nor indices is simply empty and goes unreported.
            if (!mesh.vertices.empty() || !mesh.indices.empty())
                bad("mesh without triangles, it collides with nothing");
            out.shape = std::make_unique<btEmptyShape>();
            return;
        }
        // Holds pointers into out.indices and out.vertices, so neither may grow or be reallocated
        // from here on.
        out.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh.vertices.size()), out.vertices.data(),
            static_cast<int>(3 * sizeof(btScalar)));
        // The tree is built in this constructor, so the arrays must already be complete. The shape
        // doesn't own out.mesh.
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true, true);
    }

    void make(Shape& out, const HeightFieldShape& field, Vector3, Vector3 s) {
        out.concave = true;
        if (field.width < 2 || field.depth < 2) {
            bad("height field of " + std::to_string(field.width) + " x " + std::to_string(field.depth) +
                " samples (at least 2 x 2), it collides with nothing");
            out.shape = std::make_unique<btEmptyShape>();
            return;
        }
        // Widened before multiplying, so a large grid doesn't overflow int.
        std::size_t count = static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.depth);
        out.heights = field.heights;
        if (out.heights.size() != count) {
            bad("height field has " + std::to_string(out.heights.size()) + " heights for " +
                std::to_string(count) + " samples; missing ones are 0, extra ones dropped");
            out.heights.resize(count, 0.0f);
        }
        // The described range is only a starting point: the loop widens it to cover every height,
        // as Bullet takes the bounding box from it.
        float lo = field.min_height, hi = field.max_height;
        if (!finite(lo) || !finite(hi)) lo = hi = 0.0f;
        if (lo > hi) std::swap(lo, hi);
        bool reported = false;
        for (float& h : out.heights) {
            if (!finite(h)) {
                if (!reported) bad("non-finite height, using 0");
                reported = true;
                h = 0.0f;
            }
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        // A perfectly flat field would get a bounding box without thickness.
        if (hi - lo < 0.01f) hi = lo + 0.01f;
        float cx = size(field.cell_x, "height field cell size");
        float cz = size(field.cell_z, "height field cell size");
        // The 1 makes y the up axis; false keeps the default diagonal in each cell.
        auto shape = std::make_unique<btHeightfieldTerrainShape>(field.width, field.depth, out.heights.data(),
                                                                 lo, hi, 1, false);
        shape->setLocalScaling(btVector3(cx * s.x, s.y, cz * s.z));
        shape->buildAccelerator(); // for Bullet's own rays (the character's ground probe)
        // Bullet centres the grid on its bounding box; our local origin is the first sample's corner at
        // height 0.
        out.offset = btVector3(0.5f * (field.width - 1) * cx * s.x, 0.5f * (lo + hi) * s.y,
                               0.5f * (field.depth - 1) * cz * s.z);
        out.shape = std::move(shape);
        // The grid gets its own copy with the scale applied. out.heights must stay unscaled,
        // because Bullet reads it in place and applies the local scaling itself.
        std::vector<float> scaled = out.heights;
        for (float& h : scaled)
            h *= s.y;
        out.grid = std::make_unique<HeightGrid>(field.width, field.depth, std::move(scaled),
                                                std::max(cx * s.x, min_size), std::max(cz * s.z, min_size));
        // Saved before build() adds the centre, so it holds just the shift from the first sample
        // to the middle of the bounding box: 5 samples of cell size 2 at scale 1 give 4 along x.
        out.grid_shift = out.offset;
    }

    std::string where_;
};

} // namespace

// The user value serves only to name the body in reports.
Shape build_shape(const ShapeDesc& desc, Vector3 scale, std::uint64_t user) {
    return ShapeBuilder(user).build(desc, scale);
}

} // namespace tf::bullet
