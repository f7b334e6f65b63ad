// Grayscale switch on the main camera: reuses the camera's effect, adds one only when needed.
#include "support/engine_fixture.hpp"

#include "engine/kit/grayscale.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image_effects.hpp"

using namespace tf;

namespace {

class GrayscaleTest : public tf::test::EngineTest {};

TEST_F(GrayscaleTest, SwitchesTheMainCamerasEffect) {
    EXPECT_EQ(set_main_camera_grayscale(true), nullptr); // no camera yet: nothing to do

    GameObject& side = GameObject::create("Side");
    Camera& side_cam = *side.add_component<Camera>();
    GameObject& main = GameObject::create("Main");
    main.set_tag("MainCamera");
    Camera& cam = *main.add_component<Camera>();
    auto* authored = main.add_component<GrayscaleEffect>();
    authored->effect_amount = 0.7f;
    authored->set_enabled(false);
    ASSERT_FALSE(effects_of(cam).grayscale);

    EXPECT_EQ(set_main_camera_grayscale(true), authored); // the scene's own effect, not a second one
    EXPECT_EQ(main.get_components<GrayscaleEffect>().size(), 1u);
    EXPECT_TRUE(effects_of(cam).grayscale);
    EXPECT_FLOAT_EQ(effects_of(cam).grayscale_amount, 0.7f);
    EXPECT_FALSE(effects_of(side_cam).grayscale);

    set_main_camera_grayscale(false);
    EXPECT_FALSE(effects_of(cam).grayscale);

    // A camera without the effect gets a fully grey one when switched on, and none when switched off.
    EXPECT_EQ(set_camera_grayscale(side_cam, false), nullptr);
    EXPECT_EQ(side.get_component<GrayscaleEffect>(), nullptr);
    set_camera_grayscale(side_cam, true);
    EXPECT_TRUE(effects_of(side_cam).grayscale);
    EXPECT_FLOAT_EQ(effects_of(side_cam).grayscale_amount, 1.0f);
}

} // namespace
