// The world's render data without a GPU: skin matrices, instance batches and their culling,
// terrain colours, fog.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/instanced_mesh_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/terrain_renderer.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

class WorldRenderTest : public test::EngineTest {};

void expect_point(const Matrix4x4& m, Vector3 p, Vector3 want) {
    Vector3 got = m.multiply_point3x4(p);
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(WorldRenderTest, SkinMatricesCarryBindSpaceToTheBonesPose) {
    // An arm along +x: shoulder at the origin, elbow bound at (1, 0, 0). The elbow bends 90
    // degrees about y (left-handed: +x turns to -z). A vertex bound at (2, 0, 0), one unit past
    // the elbow, must then sit one unit from the elbow along -z: (1, 0, -1).
    auto& root = GameObject::create("Arm");
    auto& shoulder = GameObject::create("Shoulder", &root.transform());
    auto& elbow = GameObject::create("Elbow", &shoulder.transform());
    elbow.transform().set_local_position({1, 0, 0});
    auto* r = root.add_component<SkinnedMeshRenderer>();
    r->bones = {Ref<GameObject>(&shoulder), Ref<GameObject>(&elbow)};
    r->bind_poses = {Matrix4x4::identity(), Matrix4x4::translate({-1, 0, 0})};

    std::vector<Matrix4x4> skin;
    r->skin_matrices(skin);
    ASSERT_EQ(skin.size(), 2u);
    expect_point(skin[1], {2, 0, 0}, {2, 0, 0}); // at rest: where it was bound

    elbow.transform().set_local_rotation(Quaternion::euler(0, 90, 0));
    root.transform().set_position({0, 3, 0});
    skin.clear();
    r->skin_matrices(skin);
    expect_point(skin[0], {0.5f, 0, 0}, {0.5f, 3, 0});
    expect_point(skin[1], {2, 0, 0}, {1, 3, -1});

    // A bone gone: its vertices stay with the renderer, rigidly.
    GameObject::destroy(elbow);
    step(1);
    skin.clear();
    r->skin_matrices(skin);
    expect_point(skin[1], {2, 0, 0}, {2, 3, 0});

    // The render scene hands the same matrices to the backend.
    render_scene(*engine).collect();
    const auto& draws = render_scene(*engine).draws();
    ASSERT_TRUE(draws.empty()); // no mesh yet: nothing to draw
    r->mesh = make_box();
    render_scene(*engine).collect();
    ASSERT_EQ(render_scene(*engine).draws().size(), 1u);
    const DrawItem& d = render_scene(*engine).draws()[0];
    EXPECT_TRUE(d.skinned);
    EXPECT_EQ(d.skin_count, 2u);
    expect_point(render_scene(*engine).skin_matrices()[d.skin_first], {0.5f, 0, 0}, {0.5f, 3, 0});
}

TEST_F(WorldRenderTest, InstancesBatchByMeshLookAndLayerAndAreCulledOneByOne) {
    auto& cam_go = GameObject::create("Camera");
    auto* cam = cam_go.add_component<Camera>();
    cam->far_clip_plane = 100;
    cam->layer_cull_distances[8] = 30; // vegetation on layer 8 ends at 30

    MeshRef tuft = make_box({1, 1, 1});
    auto grass = [&](const char* name, int layer, Color c) {
        auto& go = GameObject::create(name);
        go.set_layer(layer);
        auto* r = go.add_component<InstancedMeshRenderer>();
        r->mesh = tuft;
        r->material.color = c;
        return r;
    };
    auto* near_grass = grass("Near", 8, Color::green());
    near_grass->add_instance({0, 0, 10});  // in view
    near_grass->add_instance({0, 0, 29});  // inside the layer's distance
    near_grass->add_instance({0, 0, 31});  // past it
    near_grass->add_instance({0, 0, -5});  // behind the camera
    near_grass->add_instance({40, 0, 10}); // far off to the right, outside the 60 degree view
    auto* more = grass("More", 8, Color::green());
    more->add_instance({1, 0, 12});
    auto* other_layer = grass("Rocks", 0, Color::green());
    other_layer->add_instance({0, 0, 60}); // layer 0 reaches the far plane
    auto* other_look = grass("Dry", 8, Color::yellow());
    other_look->add_instance({0, 0, 5});

    RenderScene& rs = render_scene(*engine);
    rs.collect();
    ASSERT_EQ(rs.batches().size(), 3u);
    EXPECT_EQ(rs.batches()[0].count, 6u); // Near and More share a batch
    EXPECT_EQ(rs.batches()[1].count, 1u);
    EXPECT_EQ(rs.batches()[2].count, 1u);
    ASSERT_EQ(rs.views().size(), 1u);
    const CameraView& v = rs.views()[0];
    ASSERT_EQ(v.batches.size(), 3u);
    EXPECT_EQ(v.batches[0].count, 3u); // z 10, 29 and More's 12
    EXPECT_EQ(v.instances[v.batches[0].first + 1].get_position(), Vector3(0, 0, 29));
    EXPECT_EQ(v.batches[1].count, 1u);
    EXPECT_EQ(v.batches[2].count, 1u);

    // A camera that does not draw layer 8 keeps only the rocks.
    cam->culling_mask = 1u;
    rs.collect();
    ASSERT_EQ(rs.views()[0].batches.size(), 1u);
    EXPECT_EQ(rs.views()[0].batches[0].batch, 1u);

    // Scaled up instances reach the view with their bounds: a tuft centred just outside the side
    // plane shows when it is big enough to cross it.
    cam->culling_mask = ~0u;
    near_grass->instances.clear();
    more->instances.clear();
    other_look->instances.clear();
    // At z = 10 the side plane is at x = 10 * tan(30) * aspect; 3 units past it.
    float edge = 10 * cam->tan_half_fov() * cam->aspect();
    near_grass->add_instance({edge + 3, 0, 10});
    rs.collect();
    EXPECT_EQ(rs.views()[0].batches.size(), 1u); // only the rocks
    near_grass->instances.clear();
    near_grass->add_instance({edge + 3, 0, 10}, Quaternion::identity(), {8, 8, 8});
    rs.collect();
    EXPECT_EQ(rs.views()[0].batches.size(), 2u);
}

TEST(TerrainColour, SlopeAndHeightPickTheGround) {
    struct Case {
        TerrainTheme theme;
        float height, slope;
        int expect; // 0 ground, 1 mid, 2 rock
    };
    const Case cases[] = {
        {TerrainTheme::Forest, 0.2f, 0, 0},  {TerrainTheme::Forest, 0.2f, 11, 0},
        {TerrainTheme::Forest, 0.2f, 26, 1}, {TerrainTheme::Forest, 0.5f, 45, 2},
        {TerrainTheme::Forest, 0.96f, 0, 2}, {TerrainTheme::Desert, 0.3f, 10, 0},
        {TerrainTheme::Desert, 0.3f, 35, 2}, {TerrainTheme::Desert, 1.0f, 0, 2},
        {TerrainTheme::Desert, -3, -10, 0},
    };
    for (const Case& c : cases) {
        TerrainPalette p = terrain_palette(c.theme);
        Color want = c.expect == 0 ? p.ground : c.expect == 1 ? p.mid : p.rock;
        Color got = terrain_color(c.theme, c.height, c.slope);
        EXPECT_NEAR(got.r, want.r, 1e-5f) << c.height << " " << c.slope;
        EXPECT_NEAR(got.g, want.g, 1e-5f) << c.height << " " << c.slope;
    }
    // Half way through the earth blend (18 degrees: smoothstep 0.5) is the mean of grass and earth.
    TerrainPalette f = terrain_palette(TerrainTheme::Forest);
    EXPECT_NEAR(terrain_color(TerrainTheme::Forest, 0.2f, 18).g, (f.ground.g + f.mid.g) / 2, 1e-5f);
}

TEST_F(WorldRenderTest, TerrainMeshColoursItsSlopesAndRefusesABadGrid) {
    // A 3 x 3 grid, flat on one side, a 45 degree ramp on the other (cell 1, rise 1).
    auto& go = GameObject::create("Terrain");
    auto* t = go.add_component<TerrainRenderer>();
    t->set_heights(3, 3, {0, 0, 1, 0, 0, 1, 0, 0, 1}, 1, 1);
    ASSERT_TRUE(t->mesh);
    ASSERT_EQ(t->mesh->colors.size(), 9u);
    TerrainPalette p = terrain_palette(TerrainTheme::Forest);
    // Sample 0 is flat and low: grass (give or take the 6 % variation).
    EXPECT_NEAR(t->mesh->colors[0].g / p.ground.g, 1.0f, 0.07f);
    // Sample 2 is on the ramp's top, the highest: rock.
    EXPECT_NEAR(t->mesh->colors[2].g / p.rock.g, 1.0f, 0.07f);

    test::ExpectBadData bad;
    t->set_heights(3, 3, {0, 0, 0}, 1, 1);
    EXPECT_FALSE(t->mesh);
    EXPECT_FALSE(bad.reports().empty());
}

TEST(EnvironmentFog, FogGrowsLinearlyFromStartToEnd) {
    Environment e;
    e.fog_start = 50;
    e.fog_end = 150;
    EXPECT_FLOAT_EQ(e.fog_amount(10), 0);
    EXPECT_FLOAT_EQ(e.fog_amount(100), 0.5f);
    EXPECT_FLOAT_EQ(e.fog_amount(400), 1);
    e.fog_end = 50;
    EXPECT_FLOAT_EQ(e.fog_amount(400), 0);
}

} // namespace
} // namespace tf
