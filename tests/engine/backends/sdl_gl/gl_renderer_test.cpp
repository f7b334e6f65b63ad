// The OpenGL renderer drawing small scenes into an invisible window (SDL's offscreen driver with
// Mesa's software rasteriser), read back pixel by pixel against worked-out colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/backends/sdl_gl/gl_renderer.hpp"
#include "engine/backends/sdl_gl/offscreen_gl_fixture.hpp"
#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace tf {
namespace {

class GlGuiProbe : public Component {
    TF_COMPONENT(GlGuiProbe, Component)
public:
    void on_gui() override { gui::box({0, 0, 40, 30}); }
};
TF_REGISTER(GlGuiProbe) {}

constexpr int kWidth = 320, kHeight = 180;

class GlRendererTest : public test::OffscreenGlTest {
protected:
    GlRendererTest() : OffscreenGlTest(kWidth, kHeight) {}

    Camera& camera(Color background) {
        auto& go = GameObject::create("Camera");
        auto* c = go.add_component<Camera>();
        c->clear_flags = CameraClearFlags::SolidColor;
        c->background_color = background;
        return *c;
    }

    static void expect_rgb(const Texture& t, int x, int y, int r, int g, int b) {
        Color c = t.get_pixel(x, y);
        EXPECT_NEAR(c.r * 255, r, 1.5) << "at " << x << "," << y;
        EXPECT_NEAR(c.g * 255, g, 1.5) << "at " << x << "," << y;
        EXPECT_NEAR(c.b * 255, b, 1.5) << "at " << x << "," << y;
    }
};

TEST_F(GlRendererTest, TheBackgroundTurnsGreyByTheEffectsAmount) {
    Camera& cam = camera({1, 0, 0, 1});
    auto pic = frame();
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width(), kWidth);
    ASSERT_EQ(pic->height(), kHeight);
    expect_rgb(*pic, 10, 10, 255, 0, 0);

    auto* gray = cam.game_object().add_component<GrayscaleEffect>();
    expect_rgb(*frame(), 10, 10, 76, 76, 76); // 0.299 of full red
    gray->effect_amount = 0.5f;
    expect_rgb(*frame(), 10, 10, 166, 38, 38); // half way: 1 - 0.701 / 2, 0.299 / 2
    gray->set_enabled(false);
    expect_rgb(*frame(), 10, 10, 255, 0, 0);
}

TEST_F(GlRendererTest, CubesShowTheirOutsideFacesLitByTheSun) {
    camera({0, 0, 0, 1}); // at the origin, looking along +z
    auto& sun = GameObject::create("Sun");
    auto* light = sun.add_component<Light>();
    light->type = LightType::Directional; // shines along +z, onto the faces that look at the camera
    auto& box = GameObject::create("Box");
    auto* r = box.add_component<MeshRenderer>();
    r->mesh = make_box();
    box.transform().set_position({0, 0, 5});

    // The near face gets ambient plus the whole light: white. Seen from inside, the far face
    // would get the ambient 0.45 alone (115).
    auto pic = frame();
    expect_rgb(*pic, kWidth / 2, kHeight / 2, 255, 255, 255);
    expect_rgb(*pic, 5, 5, 0, 0, 0);

    // A mirroring scale turns the corners' order around; the outside still shows.
    box.transform().set_local_scale({-1, 1, 1});
    expect_rgb(*frame(), kWidth / 2, kHeight / 2, 255, 255, 255);

    r->material.shader = ShaderKind::Unlit;
    r->material.color = Color(0.2f, 0.4f, 0.6f, 1);
    expect_rgb(*frame(), kWidth / 2, kHeight / 2, 51, 102, 153);
}

TEST_F(GlRendererTest, TranslucentMeshesBlendFarthestFirst) {
    camera({0, 0, 0, 1}); // looking along +z
    auto translucent = [](const char* name, float z, Color c) {
        auto& go = GameObject::create(name);
        auto* r = go.add_component<MeshRenderer>();
        r->mesh = make_box();
        r->material.shader = ShaderKind::Unlit;
        r->material.color = c;
        go.transform().set_position({0, 0, z});
    };
    translucent("near red", 5, {1, 0, 0, 0.5f}); // listed first, drawn last
    translucent("far blue", 8, {0, 0, 1, 0.5f});
    // Blue over black (0, 0, 127.5), then red over that; the other order would give (64, 0, 128).
    expect_rgb(*frame(), kWidth / 2, kHeight / 2, 128, 0, 64);
    expect_rgb(*frame(), kWidth / 2, kHeight / 2, 128, 0, 64); // the next frame sorts afresh
}

TEST_F(GlRendererTest, ParticlesAreRoundSpotsFacingTheCamera) {
    Camera& cam = camera({0, 0, 0, 1});
    // Turned away and back: the camera looks along -z at a particle 5 units behind the origin.
    cam.transform().set_rotation(Quaternion::euler(0, 180, 0));
    auto& go = GameObject::create("Dust");
    auto* ps = go.add_component<ParticleSystem>();
    ps->play_on_awake = false;
    ps->emission_enabled = false;
    ps->start_speed = 0;
    ps->start_size = 2;
    ps->start_color = Color::red();
    go.transform().set_position({0, 0, -5});
    ps->emit(1);
    auto pic = frame();
    expect_rgb(*pic, kWidth / 2, kHeight / 2, 255, 0, 0);
    // The spot is round: the corners of its square stay dark. At 5 units with a 60 degree field
    // of view, 1 unit is 180 / (2 * 5 * tan 30) = 31 pixels.
    const int half = 31;
    expect_rgb(*pic, kWidth / 2 + half - 2, kHeight / 2 + half - 2, 0, 0, 0);
    EXPECT_GT(pic->get_pixel(kWidth / 2 + half / 3, kHeight / 2).r, 0.9f);
    expect_rgb(*pic, 5, 5, 0, 0, 0);
}

TEST_F(GlRendererTest, CanvasImagesAndTextsDrawFromTheBottomLeft) {
    camera({0, 0, 0, 1});
    auto& canvas_go = GameObject::create("Canvas");
    auto* canvas = canvas_go.add_component<Canvas>();
    canvas->scale_mode = ScaleMode::ConstantPixelSize;

    auto& bar_go = GameObject::create("Bar", &canvas_go.transform());
    auto* bar = bar_go.add_component<Image>();
    bar->color = Color::blue();
    bar->type = ImageType::Filled;
    bar->fill_method = FillMethod::Horizontal;
    bar->set_fill_amount(0.5f);
    auto& rt = RectTransform::of(bar_go);
    rt.anchor_min = rt.anchor_max = rt.pivot = {0, 0};
    rt.set_size({100, 50});
    rt.set_anchored_position({0, 0});

    auto& label_go = GameObject::create("Label", &canvas_go.transform());
    auto* label = label_go.add_component<Text>();
    label->text = "TF";
    label->font_size = 40;
    label->color = Color::white();
    auto& lrt = RectTransform::of(label_go);
    lrt.anchor_min = lrt.anchor_max = lrt.pivot = {1, 1};
    lrt.set_size({100, 60});
    lrt.set_anchored_position({0, 0});

    auto pic = frame();
    expect_rgb(*pic, 10, 10, 0, 0, 255); // the filled half
    expect_rgb(*pic, 75, 10, 0, 0, 0);   // the empty half
    expect_rgb(*pic, 10, 60, 0, 0, 0);   // above the bar
    int white_inside = 0, white_outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color c = pic->get_pixel(x, y);
            if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f) continue;
            (x >= kWidth - 100 && y >= kHeight - 60 ? white_inside : white_outside)++;
        }
    EXPECT_GT(white_inside, 40);
    EXPECT_EQ(white_outside, 0);
}

TEST_F(GlRendererTest, TheImmediateGuiDrawsOnTopFromTheTopLeft) {
    camera({1, 0, 0, 1});
    GameObject::create("Gui").add_component<GlGuiProbe>();
    auto pic = frame();
    expect_rgb(*pic, 20, kHeight - 15, 115, 0, 0); // the box's 55% black over the red
    expect_rgb(*pic, 20, 15, 255, 0, 0);
}

TEST_F(GlRendererTest, ScreenshotsWriteTheShownPicture) {
    camera({0, 1, 0, 0}); // a clear background still gives an opaque picture
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("tf-gl-shot-" + std::to_string(::getpid()) + ".png");
    EXPECT_FALSE(gl->screenshot(file)) << "nothing shown yet";
    frame();
    ASSERT_TRUE(gl->screenshot(file));
    auto back = load_texture(file);
    fs::remove(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), kWidth);
    EXPECT_EQ(back->height(), kHeight);
    EXPECT_EQ(back->get_pixel(3, 3), Color(0, 1, 0, 1));
}

} // namespace
} // namespace tf
