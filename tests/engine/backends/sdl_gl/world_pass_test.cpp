// The world pass on the software rasteriser: skinning, instancing, local lights, the draw counter,
// and a test world (terrain, sky, fog, water, vegetation, creatures) saved as pictures for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/backends/sdl_gl/gl_renderer.hpp"
#include "engine/backends/sdl_gl/offscreen_gl_fixture.hpp"
#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/instanced_mesh_renderer.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/terrain_renderer.hpp"
#include "engine/render/texture.hpp"

namespace tf {
namespace {

// The sampled pixels in the tests are worked out from this height and a 60 degree vertical view: a
// unit at distance d covers 360 / (2 * d * tan 30) pixels.
constexpr int kWidth = 640, kHeight = 360;

// Pictures go to "screenshots" under TF_BUILD_DIR, or under the working folder when that variable
// is unset. A folder that already exists is no error, so several tests can call this in one run.
std::filesystem::path picture_dir() {
    const char* build = std::getenv("TF_BUILD_DIR");
    std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

class WorldPassTest : public test::OffscreenGlTest {
protected:
    WorldPassTest() : OffscreenGlTest(kWidth, kHeight) {}

    // The camera keeps its default position, and the tests count their distances along +z from
    // there unless they move it. The opaque black default makes a pixel that nothing covers read
    // near 0, which the "dark" checks rely on.
    Camera& camera(Color background = {0, 0, 0, 1}) {
        auto& go = GameObject::create("Camera");
        go.set_tag("MainCamera");
        auto* c = go.add_component<Camera>();
        c->clear_flags = CameraClearFlags::SolidColor;
        c->background_color = background;
        return *c;
    }

    // Index and weight arrays both read {1, 0, 0, 0}: the first slot names bone 1 with full weight
    // and the other slots weigh nothing. A renderer using this mesh therefore needs at least two
    // bones. The unlit look is not part of the mesh; the caller sets it on the material.
    static MeshRef unlit_square_skinned() {
        auto m = make_box({1, 1, 0.1f});
        m->bone_weights.assign(m->positions.size(), BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}});
        return m;
    }
};

TEST_F(WorldPassTest, SkinnedVerticesFollowTheirBoneOnTheGpu) {
    camera();
    // Two bones; every vertex hangs on bone 1. Moving bone 1 (not the renderer) moves the box.
    auto& root = GameObject::create("Creature");
    root.transform().set_position({0, 0, 5});
    auto& b0 = GameObject::create("B0", &root.transform());
    auto& b1 = GameObject::create("B1", &b0.transform());
    auto* r = root.add_component<SkinnedMeshRenderer>();
    r->mesh = unlit_square_skinned();
    r->material.shader = ShaderKind::Unlit;
    r->bones = {Ref<GameObject>(&b0), Ref<GameObject>(&b1)};
    // With identity bind poses a vertex is placed by its bone's world matrix alone. Both bones
    // start at the root's position, so the box first appears 5 units ahead, in the middle of the
    // picture.
    r->bind_poses = {Matrix4x4::identity(), Matrix4x4::identity()};
    auto at_rest = frame();
    EXPECT_GT(at_rest->get_pixel(kWidth / 2, kHeight / 2).r, 0.9f);

    // One unit right at 5 units: 360 / (2 * 5 * tan 30) = 62 pixels per unit.
    b1.transform().set_local_position({1, 0, 0});
    auto moved = frame();
    EXPECT_LT(moved->get_pixel(kWidth / 2 - 40, kHeight / 2).r, 0.1f);
    // The box is one unit wide, so it now covers roughly 31 to 93 pixels right of the centre. At
    // rest it ended near 31, so this pixel lights up only if the bone carried the vertices along.
    EXPECT_GT(moved->get_pixel(kWidth / 2 + 62, kHeight / 2).r, 0.9f);
    // Two frames have been drawn by now, yet the count is 1: the figure covers the latest frame,
    // not the whole test.
    EXPECT_EQ(gl->stats().world_draw_calls, 1);
}

TEST_F(WorldPassTest, InstancesShareOneDrawCallAndCountTheirTriangles) {
    Camera& cam = camera();
    cam.transform().set_position({0, 0, -30});
    auto& field = GameObject::create("Field");
    auto* inst = field.add_component<InstancedMeshRenderer>();
    inst->mesh = make_box({0.5f, 0.5f, 0.5f});
    inst->material.shader = ShaderKind::Unlit;
    inst->material.color = Color::green();
    // Cell centres run from -4.5 to 4.5 on both axes, half a unit off the centre, so the exact
    // middle of the picture falls in a gap between boxes.
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 10; ++k)
            inst->add_instance({float(i) - 4.5f, float(k) - 4.5f, 0});
    // A second renderer of the same mesh and look joins the batch; another colour makes its own.
    auto& more = GameObject::create("More");
    auto* same = more.add_component<InstancedMeshRenderer>();
    same->mesh = inst->mesh;
    same->material = inst->material;
    // At y = 6 this box clears the grid, whose top edge is at 4.75, and the red one below clears
    // it in the same way. No instance hides another.
    same->add_instance({0, 6, 0});
    auto& other = GameObject::create("Other");
    auto* red = other.add_component<InstancedMeshRenderer>();
    red->mesh = inst->mesh;
    red->material.shader = ShaderKind::Unlit;
    red->material.color = Color::red();
    red->add_instance({0, -6, 0});

    auto pic = frame();
    RenderStats s = gl->stats();
    // One batch holds the 100 green boxes and the extra green one, the other holds the red box.
    // That gives 102 instances, at 12 triangles for each box.
    EXPECT_EQ(s.world_draw_calls, 2);
    EXPECT_EQ(s.instances, 102);
    EXPECT_EQ(s.triangles, 102 * 12);
    // The total equals the world count, so nothing besides the two batches is counted as drawn in
    // this scene.
    EXPECT_EQ(s.draw_calls, 2);
    // Grid cell (5, 5) covers 0.25 .. 0.75 right of and above the centre; at 30 units that is 2.6
    // to 7.8 pixels (10.4 a unit), and the gap to the next cell is dark.
    EXPECT_GT(pic->get_pixel(kWidth / 2 + 5, kHeight / 2 + 5).g, 0.9f);
    // Ten pixels right is about 0.96 units, inside the gap between 0.75 and 1.25. The row stays at
    // 5 pixels up, within the box's height, so only the column decides the result.
    EXPECT_LT(pic->get_pixel(kWidth / 2 + 10, kHeight / 2 + 5).g, 0.1f);
}

// No directional light is created, so a wall pixel shows the ambient level plus whatever the lamp
// adds, and the two samples can be compared with plain arithmetic.
TEST_F(WorldPassTest, APointLightBrightensOnlyWhatIsInItsRange) {
    camera();
    auto& wall = GameObject::create("Wall");
    auto* r = wall.add_component<MeshRenderer>();
    r->mesh = make_box({20, 20, 0.1f});
    wall.transform().set_position({0, 0, 10});
    auto& lamp = GameObject::create("Lamp");
    auto* light = lamp.add_component<Light>();
    light->type = LightType::Point;
    light->range = 4;
    light->intensity = 0.5f;
    lamp.transform().set_position({-3, 0, 8});
    auto pic = frame();
    // The wall's near face (z = 9.95) is 1.95 in front of the lamp, square on: fall-off
    // (1 - (1.95 / 4)^2)^2 = 0.581, times 0.5, over the ambient 0.45. At x = +3 the lamp is
    // 6.3 away, out of range: ambient alone. 31.3 pixels a unit at 9.95.
    const float ambient = 0.45f;
    // Three units at 31.3 pixels each give 94, so the two samples lie at x = -3, straight in front
    // of the lamp, and at its mirror point x = +3.
    Color lit = pic->get_pixel(kWidth / 2 - 94, kHeight / 2);
    Color dark = pic->get_pixel(kWidth / 2 + 94, kHeight / 2);
    EXPECT_NEAR(dark.r, ambient, 0.01f);
    EXPECT_NEAR(lit.r, ambient + 0.5f * 0.581f, 0.02f);
}

/// Heights of rolling hills with a valley for the water.
std::vector<float> hills(int n, float cell) {
    std::vector<float> h(size_t(n * n));
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            float x = float(i) * cell, z = float(k) * cell;
            float v = 6 * std::sin(x * 0.035f) * std::cos(z * 0.03f) +
                      2.5f * std::sin(x * 0.11f + z * 0.07f) +
                      14 * std::pow(std::max(0.0f, (z - 150) / 100), 2.0f) +
                      0.8f * std::sin(x * 0.5f) * std::cos(z * 0.45f);
            h[size_t(k * n + i)] = v;
        }
    return h;
}

/// The hills' height under a world point of the test world (nearest sample).
float ground_at(float x, float z) {
    static const std::vector<float> h = hills(96, 3);
    int ix = std::clamp(int(std::lround((x + 144) / 3)), 0, 95),
        iz = std::clamp(int(std::lround((z + 40) / 3)), 0, 95);
    return h[size_t(iz * 96 + ix)];
}

void build_world(Engine& engine, TerrainTheme theme) {
    auto& env_go = GameObject::create("Environment");
    auto* env = env_go.add_component<Environment>();
    env->water = theme == TerrainTheme::Forest;
    env->water_level = -3.5f;
    env->fog_start = 40;
    env->fog_end = 260;
    if (theme == TerrainTheme::Desert) {
        env->sky_zenith = {0.30f, 0.52f, 0.85f, 1};
        env->sky_horizon = {0.92f, 0.84f, 0.70f, 1};
        // Fog takes the horizon's colour so that distant ground fades into the sky without a
        // visible edge.
        env->fog_color = env->sky_horizon;
        env->cloud_cover = 0.25f;
    }
    auto& sun = GameObject::create("Sun");
    auto* light = sun.add_component<Light>();
    light->type = LightType::Directional;
    light->color = {1, 0.95f, 0.85f, 1};
    light->intensity = 0.85f;
    sun.transform().set_rotation(Quaternion::euler(40, -35, 0));

    const int n = 96;
    const float cell = 3;
    auto& ground = GameObject::create("Terrain");
    auto* terrain = ground.add_component<TerrainRenderer>();
    terrain->theme = theme;
    terrain->set_heights(n, n, hills(n, cell), cell, cell);
    ground.transform().set_position({-144, 0, -40});

    // The fixed seed makes each run scatter the same world. All scatter calls draw from this one
    // sequence, so changing a count or the order of the calls moves everything placed after it.
    Random rng(42);
    // One renderer holds all instances of a model, which keeps the draw count low however many are
    // placed. near_z keeps a kind of plant away from the camera at z = -4: trees start at 18,
    // grass already at 2.
    auto scatter = [&](const char* model, int count, float scale_lo, float scale_hi, float near_z) {
        auto& go = GameObject::create(model);
        auto* inst = go.add_component<InstancedMeshRenderer>();
        inst->mesh = load_model(engine, model)->mesh;
        for (int i = 0; i < count; ++i) {
            float x = rng.range(-140.0f, 140.0f), z = rng.range(near_z, 240.0f);
            float y = ground_at(x, z);
            // The limit lies 0.3 above the water level, which keeps the shore bare too. Skipped
            // spots are not replaced, so a forest may hold fewer than count.
            if (theme == TerrainTheme::Forest && y < -3.2f) continue; // nothing grows under water
            float s = rng.range(scale_lo, scale_hi);
            // Sinking each object by 0.1 helps hide gaps on slopes, since ground_at gives the
            // nearest sample's height and not the exact one under the object.
            inst->add_instance({x, y - 0.1f, z}, Quaternion::euler(0, rng.range(0.0f, 360.0f), 0), {s, s, s});
        }
    };
    if (theme == TerrainTheme::Forest) {
        scatter("TreePine", 120, 0.9f, 1.6f, 18);
        scatter("TreeOak", 60, 0.8f, 1.3f, 18);
        scatter("Bush", 120, 0.7f, 1.3f, 6);
        scatter("GrassTuft", 300, 0.8f, 1.6f, 2);
        scatter("Boulder", 40, 0.5f, 2.0f, 8);
    } else {
        scatter("Cactus", 70, 0.8f, 1.4f, 10);
        scatter("BushDry", 90, 0.5f, 1.0f, 6);
        scatter("GrassDry", 150, 0.8f, 1.4f, 2);
        scatter("RockDesert", 60, 0.6f, 2.6f, 8);
    }
}

void place_creature(Engine& engine, const char* species, Vector3 at, float yaw) {
    // The height passed in is replaced by the ground's, so only x and z of the argument matter.
    at.y = ground_at(at.x, at.z);
    auto& go = GameObject::create(species);
    attach_model(go, *load_model(engine, species));
    go.transform().set_position(at);
    go.transform().set_rotation(Quaternion::euler(0, yaw, 0));
}

TEST_F(WorldPassTest, AForestAndADesertWorldForALook) {
    for (TerrainTheme theme : {TerrainTheme::Forest, TerrainTheme::Desert}) {
        SCOPED_TRACE(theme == TerrainTheme::Forest ? "forest" : "desert");
        // Both worlds are built in the same engine. The old objects are destroyed and one frame is
        // run before the next world goes up; otherwise the first world's camera, sun and terrain
        // would stand among the new ones.
        for (GameObject* go : engine->scenes().active_scene().root_objects())
            GameObject::destroy(*go);
        step(1);
        build_world(*engine, theme);
        const bool forest = theme == TerrainTheme::Forest;
        place_creature(*engine, forest ? "Tyrannosaurus" : "Spinosaurus", {-6, 2, 38}, 150);
        place_creature(*engine, forest ? "Triceratops" : "Stegosaurus", {12, 1, 30}, 230);
        place_creature(*engine, forest ? "Raptor" : "Dimetrodon", {2, 0, 14}, 200);
        place_creature(*engine, forest ? "Brachiosaurus" : "Parasaurolophus", {-40, 4, 90}, 120);
        Camera& cam = camera();
        cam.clear_flags = CameraClearFlags::Skybox;
        cam.far_clip_plane = 600;
        cam.transform().set_position({0, ground_at(0, -4) + 9, -4});
        // Tilting 12 degrees down with 30 degrees of view above the axis leaves the top edge
        // looking 18 degrees upwards, over the hills and into the sky.
        cam.transform().set_rotation(Quaternion::euler(12, 0, 0));
        auto pic = frame();
        ASSERT_TRUE(pic);
        const auto file = picture_dir() / (forest ? "world_forest.png" : "world_desert.png");
        EXPECT_TRUE(gl->screenshot(file));
        // Rows count from the bottom, so this is the third row from the top.
        Color top = pic->get_pixel(kWidth / 2, kHeight - 3);
        EXPECT_GT(top.b, top.r) << "a blue sky overhead";
        RenderStats s = gl->stats();
        EXPECT_GT(s.shadow_draw_calls, 0);
        // An upper bound and not an exact count: hundreds of plants must stay batched for the
        // frame to fit in it.
        EXPECT_LE(s.draw_calls, 150);
    }
}

TEST_F(WorldPassTest, TheSpeciesSideBySideForALook) {
    const char* species[] = {"Ankylosaurus",    "Brachiosaurus", "Compsognathus", "Dilophosaurus",
                             "Dimetrodon",      "Oviraptor",     "Pterosaur",     "Raptor",
                             "Tyrannosaurus",   "Spinosaurus",   "Stegosaurus",   "Triceratops",
                             "Parasaurolophus", "Carnotaurus"};
    Camera& cam = camera({0.55f, 0.62f, 0.7f, 1});
    auto& sun = GameObject::create("Sun");
    sun.add_component<Light>()->type = LightType::Directional;
    sun.transform().set_rotation(Quaternion::euler(35, 60, 0));
    // Each in its own cell of a 5 x 3 grid, scaled to a common length, seen from the side.
    int cell = 0;
    for (const char* name : species) {
        auto model = load_model(*engine, name);
        // A placeholder would still be drawn and counted, so without this check a species whose
        // model did not load could pass unnoticed.
        ASSERT_FALSE(model->placeholder) << name;
        float len = model->mesh->bounds.size().z;
        auto& go = GameObject::create(name);
        attach_model(go, *model);
        // A model 8 long gets scale 0.5 and ends up 4 long, which fits the column spacing of 5.
        // The max() avoids dividing by zero for a mesh without length.
        float s = 4.0f / std::max(len, 0.1f);
        int col = cell % 5, row = cell / 5;
        go.transform().set_local_scale({s, s, s});
        go.transform().set_rotation(Quaternion::euler(0, 90, 0));
        // Cell 7 is column 2 of row 1, so it stands at x = 0, y = -1. Rows go downwards: their
        // heights are 2.3, -1 and -4.3.
        go.transform().set_position({(float(col) - 2) * 5.0f, (1 - float(row)) * 3.3f - 1.0f, 18});
        ++cell;
    }
    cam.field_of_view = 40;
    auto pic = frame();
    ASSERT_TRUE(pic);
    EXPECT_TRUE(gl->screenshot(picture_dir() / "species.png"));
    // One draw for each of the 14 species: every creature has its own mesh, and the scene has no
    // ground to add another.
    EXPECT_EQ(gl->stats().world_draw_calls, 14);
}

} // namespace
} // namespace tf
