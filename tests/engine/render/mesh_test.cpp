// Mesh builders: counts, bounds, unit outward normals, the winding rule, enclosed volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/mesh.hpp"
#include "support/engine_fixture.hpp"

using namespace tf;

namespace {

class MeshTest : public ::testing::Test {
protected:
    MeshTest() { tf::test::install_failure_hooks(); }
};

/// Volume enclosed by a closed mesh from the divergence theorem. Under the counter-clockwise-from-
/// outside rule in left-handed space the outward normal of (a, b, c) is cross(c - a, b - a), so each
/// triangle adds dot(a, cross(c, b)) / 6; a mesh wound the other way gives a negative volume.
double enclosed_volume(const Mesh& m) {
    double v = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                c = m.positions[m.indices[t + 2]];
        v += Vector3::dot(a, Vector3::cross(c, b)) / 6.0;
    }
    return v;
}

/// Every normal has unit length and every triangle has area and faces the way its vertex normals do.
void expect_consistent(const Mesh& m, const std::string& what) {
    ASSERT_TRUE(m.valid()) << what;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    for (const Vector3& n : m.normals)
        ASSERT_NEAR(n.magnitude(), 1.0f, 1e-5f) << what;
    for (const Vector2& uv : m.uvs) {
        ASSERT_GE(uv.x, 0) << what;
        ASSERT_LE(uv.x, 1) << what;
        ASSERT_GE(uv.y, 0) << what;
        ASSERT_LE(uv.y, 1) << what;
    }
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        Vector3 a = m.positions[ia], b = m.positions[ib], c = m.positions[ic];
        Vector3 face = Vector3::cross(c - a, b - a);
        ASSERT_GT(face.magnitude(), 1e-7f) << what << ": triangle " << t / 3 << " has no area";
        float agree = Vector3::dot(face, m.normals[ia] + m.normals[ib] + m.normals[ic]);
        ASSERT_GT(agree, 0) << what << ": triangle " << t / 3 << " faces inward";
    }
}

TEST_F(MeshTest, BuildersGiveTheDocumentedShapes) {
    const float pi = 3.14159265f;
    struct Case {
        std::string name;
        std::function<MeshRef()> build;
        size_t vertices, triangles;
        Vector3 extents;
        bool closed;
        double volume; // of the exact polyhedron; 0 when not checked
    } cases[] = {
        {"box 2x4x6",
         [] {
             return make_box({2, 4, 6});
         },
         24,
         12,
         {1, 2, 3},
         true,
         48},
        // 9 meridians (seam doubled) x 7 rings; 8 triangles at each pole, 16 per band between.
        {"sphere r1 8x6", [] { return make_sphere(1, 8, 6); }, 63, 80, {1, 1, 1}, true, 0},
        // Two half spheres of 3 rings plus a doubled equator: 8 rings of 9.
        {"capsule r0.5 h3", [] { return make_capsule(0.5f, 3, 8, 6); }, 72, 96, {0.5f, 1.5f, 0.5f}, true, 0},
        {"capsule shorter than its caps",
         [] { return make_capsule(0.5f, 0.5f, 8, 6); },
         63,
         80,
         {0.5f, 0.5f, 0.5f},
         true,
         0},
        // A regular octagonal prism: area (n/2) r^2 sin(2 pi / n) times height.
        {"cylinder",
         [] { return make_cylinder(0.5f, 2, 8); },
         38,
         32,
         {0.5f, 1, 0.5f},
         true,
         4 * 0.25 * std::sin(2 * pi / 8) * 2},
        // An octagonal pyramid: a third of base area times height.
        {"cone",
         [] { return make_cone(0.5f, 1, 8); },
         27,
         16,
         {0.5f, 0.5f, 0.5f},
         true,
         4 * 0.25 * std::sin(2 * pi / 8) * 1 / 3.0},
        {"plane 10x4 in 2x3 cells", [] { return make_plane(10, 4, 2, 3); }, 12, 12, {5, 0, 2}, false, 0},
    };
    for (const Case& k : cases) {
        MeshRef m = k.build();
        ASSERT_TRUE(m) << k.name;
        EXPECT_EQ(m->vertex_count(), k.vertices) << k.name;
        EXPECT_EQ(m->triangle_count(), k.triangles) << k.name;
        EXPECT_EQ(m->bounds.center, Vector3::zero()) << k.name;
        EXPECT_EQ(m->bounds.extents, k.extents) << k.name;
        expect_consistent(*m, k.name);
        if (k.closed) {
            double v = enclosed_volume(*m);
            EXPECT_GT(v, 0) << k.name << " is wound inside out";
            if (k.volume > 0) {
                EXPECT_NEAR(v, k.volume, 1e-4) << k.name;
            }
            // Convex and centred: every face points away from the centre.
            for (size_t t = 0; t < m->indices.size(); t += 3) {
                Vector3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]],
                        c = m->positions[m->indices[t + 2]];
                ASSERT_GT(Vector3::dot(Vector3::cross(c - a, b - a), (a + b + c) / 3.0f), 0) << k.name;
            }
        }
    }
}

TEST_F(MeshTest, SphereNormalsPointFromTheCentre) {
    MeshRef m = make_sphere(2, 12, 8);
    for (size_t i = 0; i < m->vertex_count(); ++i)
        EXPECT_EQ(m->normals[i], m->positions[i] / 2.0f) << i;
    // Sphere volume approaches 4/3 pi r^3 from below as the segments grow.
    double v = enclosed_volume(*make_sphere(1, 64, 48));
    EXPECT_NEAR(v, 4.18879, 0.03);
    EXPECT_LT(v, 4.18879);
}

TEST_F(MeshTest, PlaneFacesUpWithCounterClockwiseCornersSeenFromAbove) {
    MeshRef m = make_plane(2, 2);
    ASSERT_EQ(m->triangle_count(), 2u);
    // Seen from above (looking down -y with +z up on screen, +x right) corners must run
    // counter-clockwise: a positive signed area in the (x, z) picture.
    for (size_t t = 0; t < 6; t += 3) {
        Vector3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]],
                c = m->positions[m->indices[t + 2]];
        float signed_area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        EXPECT_GT(signed_area, 0);
    }
    for (const Vector3& n : m->normals)
        EXPECT_EQ(n, Vector3::up());
}

TEST_F(MeshTest, HeightFieldFollowsTheSamplesAndTheirSlope) {
    // h = 0.5 x on a 3 x 2 grid of unit cells: every normal is (-0.5, 1, 0) normalized.
    const float heights[] = {0, 0.5f, 1, 0, 0.5f, 1};
    MeshRef m = make_height_field(heights, 3, 2, 1, 1);
    EXPECT_EQ(m->vertex_count(), 6u);
    EXPECT_EQ(m->triangle_count(), 4u);
    EXPECT_EQ(m->positions[5], Vector3(2, 1, 1));
    EXPECT_EQ(m->bounds.min(), Vector3(0, 0, 0));
    EXPECT_EQ(m->bounds.max(), Vector3(2, 1, 1));
    expect_consistent(*m, "height field");
    for (const Vector3& n : m->normals)
        EXPECT_EQ(n, Vector3(-0.5f, 1, 0).normalized());

    // Cell sizes scale the grid: a 2 x 2 field with 3 x 4 cells.
    const float flat[] = {0, 0, 0, 0};
    EXPECT_EQ(make_height_field(flat, 2, 2, 3, 4)->bounds.max(), Vector3(3, 0, 4));
}

TEST_F(MeshTest, BadHeightFieldIsReportedAndEmpty) {
    const float heights[] = {0, 1, 2};
    tf::test::ExpectBadData bad;
    EXPECT_EQ(make_height_field(heights, 2, 2)->vertex_count(), 0u); // 3 heights for 4 samples
    EXPECT_EQ(make_height_field(heights, 3, 1)->vertex_count(), 0u); // one row only
    EXPECT_EQ(bad.reports().size(), 2u);
}

TEST_F(MeshTest, RecalculatedNormalsAgreeWithBuiltOnes) {
    MeshRef m = make_plane(4, 4, 3, 3);
    m->recalculate_normals();
    for (const Vector3& n : m->normals)
        EXPECT_EQ(n, Vector3::up());
}

TEST(Bounds, TransformedBoxEnclosesTheTurnedBox) {
    Bounds b{{1, 0, 0}, {1, 2, 3}};
    // A quarter turn about y swaps the x and z extents; the centre turns and moves.
    Bounds t = b.transformed(Matrix4x4::trs({0, 5, 0}, Quaternion::euler(0, 90, 0), {1, 1, 1}));
    EXPECT_EQ(t.center, Vector3(0, 5, -1));
    EXPECT_EQ(t.extents, Vector3(3, 2, 1));
    Bounds s = b.transformed(Matrix4x4::scale({2, 2, 2}));
    EXPECT_EQ(s.extents, Vector3(2, 4, 6));
    b.encapsulate({5, 0, 0});
    EXPECT_EQ(b.max(), Vector3(5, 2, 3));
    EXPECT_TRUE(b.contains({4, 1, -3}));
    EXPECT_FALSE(b.contains({4, 3, 0}));
}

} // namespace
