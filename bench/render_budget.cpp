// The renderer's budget on a busy hunting frame at 1280 x 720, under the software rasteriser:
// terrain with sky, fog, water and sun shadows, 2 000 vegetation instances of five meshes, 20
// skinned creatures, the first-person gun and arms through their own camera with a muzzle flash
// burning, a HUD of images and texts.
//
// Figures: draw calls of one frame (aim <= 150: batching and instancing keep the frame inside the
// budget of the phones the game runs on) and, beside it, the frame's time on the software
// rasteriser (aim <= 100 ms, so that scripted runs under Xvfb stay quick; a frame here ends with the
// picture read back, which waits for the rasteriser). Without a GL context the program says so
// and measures nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/backends.hpp"
#include "bench_report.hpp"
#include "engine/backends/sdl_gl/gl_renderer.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/instanced_mesh_renderer.hpp"
#include "engine/render/light.hpp"
#include "engine/render/model.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/terrain_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// 128 samples a side at 3 units apart span 127 * 3 = 381 units, so with the offset given to the
// terrain in build the ground covers x from -192 to 189 and z from -60 to 321.
constexpr int kGrid = 128;
constexpr float kCell = 3;

// Filled in by BM_HuntFrame and printed by the destructor, which runs at static destruction after
// main has returned, so the lines follow the benchmark table. A non-empty skipped wins over the
// numbers, and draw_calls still at -1 means the benchmark never reached its end, for instance
// because a filter left it out; then nothing is printed.
struct Figures {
    int draw_calls = -1;
    double frame_ms = 0;
    std::string skipped;
    ~Figures() {
        if (!skipped.empty()) {
            std::printf("bench: draw_calls skipped: %s\n", skipped.c_str());
            return;
        }
        if (draw_calls < 0) return;
        tf::bench::report("draw_calls", draw_calls, "calls", "<=", 150);
        tf::bench::report("frame_time_software_1280x720", frame_ms, "ms", "<=", 100);
    }
} figures;

// Takes grid indices, not world coordinates: whoever places something on the ground must add the
// terrain's own offset of -192 and -60 to x and z. The three waves sum to at most 9.3 either way.
float height_at(int i, int k) {
    float x = float(i) * kCell, z = float(k) * kCell;
    return 6 * std::sin(x * 0.035f) * std::cos(z * 0.03f) + 2.5f * std::sin(x * 0.11f + z * 0.07f) +
           0.8f * std::sin(x * 0.5f) * std::cos(z * 0.45f);
}

void build(tf::Engine& engine) {
    using namespace tf;
    auto* env = GameObject::create("Environment").add_component<Environment>();
    env->water = true;
    // Some troughs lie below this level, so there is water to draw: at i = 15, k = 35 the height
    // is about -6.3.
    env->water_level = -4;
    auto& sun = GameObject::create("Sun");
    sun.add_component<Light>()->type = LightType::Directional;
    sun.transform().set_rotation(Quaternion::euler(40, -35, 0));

    std::vector<float> heights(size_t(kGrid * kGrid));
    for (int k = 0; k < kGrid; ++k)
        for (int i = 0; i < kGrid; ++i)
            heights[size_t(k * kGrid + i)] = height_at(i, k);
    auto& ground = GameObject::create("Terrain");
    ground.add_component<TerrainRenderer>()->set_heights(kGrid, kGrid, heights, kCell, kCell);
    // The plants and creatures below repeat this offset by hand; change it here alone and they no
    // longer stand on the ground.
    ground.transform().set_position({-192, 0, -60});

    // The fixed seed gives the same layout in each run, which keeps the draw call count comparable
    // between runs.
    Random rng(7);
    const char* plants[] = {"TreePine", "TreeOak", "Bush", "GrassTuft", "Boulder"};
    for (const char* name : plants) {
        // One renderer per mesh holds all 400 instances of that plant: 5 * 400 makes the 2 000.
        auto* inst = GameObject::create(name).add_component<InstancedMeshRenderer>();
        inst->mesh = load_model(engine, name)->mesh;
        for (int n = 0; n < 400; ++n) {
            // Truncating to whole indices puts each plant exactly on a height sample, so height_at
            // needs no interpolation between samples. The upper bound of 127 keeps the index
            // inside the grid.
            int i = int(rng.range(0.0f, float(kGrid - 1))), k = int(rng.range(0.0f, float(kGrid - 1)));
            inst->add_instance({float(i) * kCell - 192, height_at(i, k), float(k) * kCell - 60},
                               Quaternion::euler(0, rng.range(0.0f, 360.0f), 0));
        }
    }
    const char* species[] = {"Raptor", "Tyrannosaurus", "Triceratops", "Stegosaurus", "Parasaurolophus"};
    for (int c = 0; c < 20; ++c) {
        auto& go = GameObject::create("Creature");
        attach_model(go, *load_model(engine, species[c % 5]));
        // Five columns 12 units apart and four rows 18 apart, one species to a column. c = 0 gives
        // i = 56, k = 30, which is x = -24, z = 30; c = 19 gives i = 72, k = 48, which is x = 24,
        // z = 84. The herd is thus centred on the camera's x.
        int i = 64 + (c % 5) * 4 - 8, k = 30 + (c / 5) * 6;
        go.transform().set_position({float(i) * kCell - 192, height_at(i, k), float(k) * kCell - 60});
        go.transform().set_rotation(Quaternion::euler(0, float(c) * 37, 0));
    }
    auto& cam_go = GameObject::create("Main Camera");
    cam_go.set_tag("MainCamera");
    auto* cam = cam_go.add_component<Camera>();
    cam->far_clip_plane = 600;
    cam->layer_cull_distances[0] = 0;
    cam_go.transform().set_position({0, 14, -50});
    cam_go.transform().set_rotation(Quaternion::euler(10, 0, 0));
    // The first-person layer, drawn by the gun camera alone (as the gun rigs do).
    constexpr int kFirstPerson = 9;
    // Without this the main camera would draw the gun and arms as well, and they would count
    // twice.
    cam->culling_mask &= ~(1u << kFirstPerson);
    auto& gun_cam_go = GameObject::create("WeaponCamera", &cam_go.transform());
    auto* gun_cam = gun_cam_go.add_component<Camera>();
    gun_cam->field_of_view = 32;
    gun_cam->near_clip_plane = 0.02f;
    gun_cam->far_clip_plane = 20;
    gun_cam->depth = 1;
    // Only the depth is cleared, so the world's picture stays while its depth values can no longer
    // hide the gun where terrain is nearer.
    gun_cam->clear_flags = CameraClearFlags::Depth;
    gun_cam->culling_mask = 1u << kFirstPerson;
    auto& weapon = GameObject::create("Weapon", &cam_go.transform());
    weapon.transform().set_local_position({0.11f, -0.115f, 0.5f});
    for (const char* part : {"Gun_10", "Arms"}) {
        auto& go = GameObject::create(part, &weapon.transform());
        go.set_layer(kFirstPerson);
        attach_model(go, *load_model(engine, part));
    }
    auto& muzzle = GameObject::create("Muzzle", &weapon.transform());
    muzzle.set_layer(kFirstPerson);
    muzzle.transform().set_local_position({0, -0.02f, 0.8f});
    auto* flash = muzzle.add_component<ParticleSystem>();
    flash->additive = true;
    // 300 a second living 0.06 s keeps about 18 particles alight.
    flash->emission_rate = 300;
    flash->start_lifetime = 0.06f;
    flash->start_size = 0.04f;
    flash->start_speed = 2;

    // A HUD: a score bar, buttons and labels.
    auto& canvas_go = GameObject::create("HUD");
    canvas_go.add_component<Canvas>();
    for (int n = 0; n < 12; ++n) {
        auto& img = GameObject::create("Icon", &canvas_go.transform());
        img.add_component<Image>()->color = Color(0.1f, 0.1f, 0.1f, 0.6f);
        auto& rt = RectTransform::of(img);
        rt.anchor_min = rt.anchor_max = rt.pivot = {0, 0};
        rt.set_size({80, 80});
        // The last icon starts at 20 + 11 * 100 = 1120 and is 80 wide, so the row ends at 1200,
        // inside the 1280 width.
        rt.set_anchored_position({20.0f + float(n) * 100, 20});
        auto& label = GameObject::create("Label", &canvas_go.transform());
        auto* t = label.add_component<Text>();
        t->text = "Target " + std::to_string(n);
        t->font_size = 24;
        auto& lrt = RectTransform::of(label);
        lrt.anchor_min = lrt.anchor_max = lrt.pivot = {0, 1};
        lrt.set_size({200, 40});
        // Two rows of six along the top: n = 7 lands at x = 230, y = -60.
        lrt.set_anchored_position({20.0f + float(n % 6) * 210, -20.0f - float(n / 6) * 40});
    }
}

void BM_HuntFrame(benchmark::State& state) {
    // Both variables must be set before the window opens, since the video driver and GL library
    // read them as they start. The 0 keeps a driver the caller has already chosen; the 1 on the
    // next line forces software rendering whatever the caller set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::string why;
    tf::WindowSettings ws;
    ws.width = kWidth, ws.height = kHeight, ws.visible = false, ws.vsync = false;
    // Declared before the engine so that it is destroyed after it: the renderer the engine's scene
    // will own is built on this window.
    auto window = tf::SdlWindow::open(ws, why);
    if (!window) {
        figures.skipped = "no GL context can be made (" + why + ")";
        state.SkipWithError(figures.skipped.c_str());
        return;
    }
    auto engine = std::make_unique<tf::Engine>(tf::app::headless_backends(true));
    auto r = std::make_unique<tf::GlRenderer>(*window, *engine);
    if (!r->ok()) {
        figures.skipped = "the GL renderer cannot run on this driver";
        state.SkipWithError(figures.skipped.c_str());
        return;
    }
    // The scene takes ownership on the next line, so this plain pointer is valid only until
    // set_renderer(nullptr) below.
    tf::GlRenderer* gl = r.get();
    tf::render_scene(*engine).set_renderer(std::move(r));
    tf::input(*engine).set_screen_size(kWidth, kHeight);
    build(*engine);
    auto frame = [&] {
        engine->step(1.0 / 60);
        gl->present(false);
        benchmark::DoNotOptimize(gl->read_frame());
    };
    frame(); // uploads
    double total = 0;
    long long frames = 0;
    for (auto _ : state) {
        // Timed by hand as well, because the Figures destructor needs the mean in milliseconds and
        // has no access to the library's own timing.
        auto t0 = std::chrono::steady_clock::now();
        frame();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    // Must be read before the renderer is released. The counts are taken once after the loop, not
    // averaged over the frames as the time is.
    tf::RenderStats s = gl->stats();
    figures.draw_calls = s.draw_calls;
    state.counters["triangles"] = double(s.triangles);
    figures.frame_ms = frames ? total / double(frames) : 0;
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["world"] = s.world_draw_calls;
    state.counters["shadow"] = s.shadow_draw_calls;
    state.counters["ui"] = s.ui_draw_calls;
    // Releases the renderer while both the engine and the window still exist, as it was built with
    // references to both.
    tf::render_scene(*engine).set_renderer(nullptr);
    engine.reset();
}
// A fixed count stops the library from calling the function again and again to find a suitable
// one, which would rebuild the window and the whole scene each time.
BENCHMARK(BM_HuntFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
