// Camera conversions, matrices and main-camera selection, against hand-worked values.
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "support/engine_fixture.hpp"

using namespace tf;

namespace {

::testing::AssertionResult near(Vector3 a, Vector3 b, float tol = 1e-3f) {
    // The tolerance applies to each axis separately. A NaN on any axis makes its comparison false,
    // so it fails instead of slipping through.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tol << " of " << b;
}

class CameraTest : public tf::test::EngineTest {
protected:
    /// A 90-degree camera on a 1280 x 720 screen (aspect 16:9, tan(45) = 1).
    Camera& make_camera(Vector3 position = {}, Quaternion rotation = Quaternion::identity(),
                        const char* name = "Camera") {
        GameObject& go = GameObject::create(name);
        // The pose is set before the camera is added, so the camera starts out in place.
        go.transform().set_position_and_rotation(position, rotation);
        Camera* c = go.add_component<Camera>();
        // With a half angle of 45 degrees the visible half height at depth d is d, and the half
        // width is d * 16/9. The hand-worked numbers in the tests below rest on this.
        c->field_of_view = 90;
        return *c;
    }
};

// Holds for the full 1280 x 720 screen only; tests that change the size or the camera's rect work
// out their own ratio.
constexpr float aspect = 1280.0f / 720.0f;

TEST_F(CameraTest, DefaultsAndScreen) {
    GameObject& go = GameObject::create("cam");
    Camera* c = go.add_component<Camera>();
    EXPECT_EQ(c->field_of_view, 60);
    EXPECT_FLOAT_EQ(c->near_clip_plane, 0.3f);
    EXPECT_EQ(c->far_clip_plane, 1000);
    EXPECT_EQ(c->culling_mask, 0xFFFFFFFFu);
    // A layer without a distance of its own falls back to the far plane, here 1000. Line up with
    // the check after layer 20 is given 15.
    EXPECT_EQ(c->cull_distance(20), 1000);
    EXPECT_EQ(screen().width(), 1280);
    EXPECT_EQ(screen().height(), 720);
    EXPECT_FLOAT_EQ(c->aspect(), aspect);

    // One size for the engine: the screen and the pointer input agree both ways.
    screen().set_size(800, 600);
    EXPECT_EQ(input().screen_width(), 800);
    input().set_screen_size(1000, 500);
    EXPECT_EQ(screen().width(), 1000);
    EXPECT_FLOAT_EQ(c->aspect(), 2.0f);

    // The layer's own distance now replaces the far plane for layer 20.
    c->layer_cull_distances[20] = 15;
    EXPECT_EQ(c->cull_distance(20), 15);
    // Clears bit 5 and leaves the others set, so layer 5 is skipped while its neighbour 4 is still
    // drawn.
    c->culling_mask = ~(1u << 5);
    EXPECT_FALSE(c->draws_layer(5));
    EXPECT_TRUE(c->draws_layer(4));
}

TEST_F(CameraTest, SleepTimeoutIsTheApplications) {
    screen().set_sleep_timeout(SleepTimeout::never);
    EXPECT_EQ(engine->app().sleep_timeout(), SleepTimeout::never);
    // The recorder must exist before the bad calls. Each refused call gives one report and leaves
    // the old value, so the width stays 1280 even though only the size pair's width is bad.
    tf::test::ExpectBadData bad;
    screen().set_size(0, 100);
    screen().set_dpi(-1);
    EXPECT_EQ(screen().width(), 1280);
    EXPECT_EQ(screen().dpi(), 96);
    EXPECT_EQ(bad.reports().size(), 2u);
}

TEST_F(CameraTest, WorldToScreenAtTheOrigin) {
    Camera& c = make_camera();
    struct Case {
        // The z of a screen point is the depth in world units, which is what lets the same table
        // be run backwards. The cases at (-10 * aspect, -10, 10) and (20 * aspect, 20, 20) lie on
        // the edges of the view and must land on opposite screen corners.
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        // x: 5 / (10 * 16/9) = 0.28125 of the half width 640 -> +180; y: 5 / 10 of 360 -> +180
        {{5, 5, 10}, {820, 540, 10}},
        {{-10 * aspect, -10, 10}, {0, 0, 10}},
        {{20 * aspect, 20, 20}, {1280, 720, 20}},
        {{0, 0, 0.5f}, {640, 360, 0.5f}},
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(near(c.world_to_screen_point(k.world), k.screen)) << k.world;
        EXPECT_TRUE(near(c.screen_to_world_point(k.screen), k.world)) << k.screen;
    }
    // Behind the camera: negative depth.
    EXPECT_FLOAT_EQ(c.world_to_screen_point({0, 0, -10}).z, -10);
}

TEST_F(CameraTest, TurnedAndMovedCamera) {
    // Yaw 90: forward is +x, right is -z.
    Camera& c = make_camera({1, 2, 3}, Quaternion::euler(0, 90, 0));
    // The point is 10 along +x from the camera, straight ahead after the turn, so it lands in the
    // middle at depth 10.
    EXPECT_TRUE(near(c.world_to_screen_point({11, 2, 3}), {640, 360, 10}));
    EXPECT_TRUE(near(c.world_to_screen_point({11, 7, 3}), {640, 540, 10}));
    // From z = 3 to z = -2 is 5 units to the right of the turned camera: 5 / (10 * 16/9) * 640 =
    // 180, and 640 + 180 = 820.
    EXPECT_TRUE(near(c.world_to_screen_point({11, 2, -2}), {820, 360, 10}));
    // Round trip through the viewport for points all around.
    for (Vector3 w : {Vector3{4, 5, 6}, Vector3{30, -8, 1}, Vector3{2, 2, 2.5f}}) {
        // The viewport point keeps its depth in z; without it the way back could not pick one
        // point on the line of sight.
        Vector3 v = c.world_to_viewport_point(w);
        EXPECT_TRUE(near(c.viewport_to_world_point(v), w)) << w;
    }
}

TEST_F(CameraTest, ViewportCornersToRays) {
    Camera& c = make_camera();
    struct Case {
        Vector3 viewport;
        Vector3 direction; // before normalizing
    } cases[] = {
        {{0.5f, 0.5f, 0}, {0, 0, 1}}, {{0, 0, 0}, {-aspect, -1, 1}}, {{1, 0, 0}, {aspect, -1, 1}},
        {{0, 1, 0}, {-aspect, 1, 1}}, {{1, 1, 0}, {aspect, 1, 1}},
    };
    for (const Case& k : cases) {
        Ray r = c.viewport_point_to_ray(k.viewport);
        EXPECT_TRUE(near(r.direction, k.direction.normalized(), 1e-5f)) << k.viewport;
        // The ray starts on the near plane and stays on the same viewport point.
        EXPECT_NEAR(r.origin.z, 0.3f, 1e-5f);
        // The distance of 50 is arbitrary: wherever a point lies on the ray, it must project to
        // the viewport point the ray came from.
        Vector3 far_point = c.world_to_viewport_point(r.get_point(50));
        EXPECT_NEAR(far_point.x, k.viewport.x, 1e-4f);
        EXPECT_NEAR(far_point.y, k.viewport.y, 1e-4f);
    }
    Ray centre = c.screen_point_to_ray({640, 360, 0});
    EXPECT_TRUE(near(centre.direction, {0, 0, 1}, 1e-6f));
}

TEST_F(CameraTest, ViewportRectMapsScreenPixels) {
    Camera& c = make_camera();
    // The rect is given in fractions of the screen, and the camera's pixel size and aspect follow
    // from it.
    c.rect = {0.5f, 0, 0.5f, 1}; // the right half: 640 x 720 pixels from x = 640
    EXPECT_EQ(c.pixel_rect(), Rect(640, 0, 640, 720));
    EXPECT_FLOAT_EQ(c.aspect(), 640.0f / 720.0f);
    // x = 640 + 0.5 * 640 = 960: the rect's left edge is added after scaling by its width. The
    // depth passes through unchanged.
    EXPECT_TRUE(near(c.viewport_to_screen_point({0.5f, 0.5f, 3}), {960, 360, 3}));
    EXPECT_TRUE(near(c.screen_to_viewport_point({640, 720, 3}), {0, 1, 3}));
    EXPECT_TRUE(near(c.world_to_screen_point({0, 0, 10}), {960, 360, 10}));
}

TEST_F(CameraTest, MatricesFollowOpenGl) {
    Camera& c = make_camera({0, 0, -10});
    // The view matrix is applied first, then the projection, so the product takes world points
    // straight to clip space.
    Matrix4x4 clip = c.projection_matrix() * c.world_to_camera_matrix();
    // (5, 5, 0) is 10 in front: NDC x = 5 / (10 * tan 45 * 16/9) = 0.28125, y = 5 / (10 * tan 45) = 0.5.
    Vector3 ndc = clip.multiply_point({5, 5, 0});
    // multiply_point has to divide by w, the depth of 10: before the division x is 5 / (16/9) =
    // 2.8125.
    EXPECT_NEAR(ndc.x, 0.28125f, 1e-5f);
    EXPECT_NEAR(ndc.y, 0.5f, 1e-5f);
    // Near plane at depth -1, far plane at +1.
    EXPECT_NEAR(clip.multiply_point({0, 0, -10 + 0.3f}).z, -1, 1e-4f);
    // The depth tolerance is wider here because the range from -1 to +1 covers 0.3 to 1000 units.
    EXPECT_NEAR(clip.multiply_point({0, 0, -10 + 1000}).z, 1, 1e-4f);
    // The view looks down -z.
    EXPECT_TRUE(near(c.world_to_camera_matrix().multiply_point({0, 0, 0}), {0, 0, -10}, 1e-5f));
    EXPECT_TRUE(near(c.camera_to_world_matrix().multiply_point({0, 0, -10}), {0, 0, 0}, 1e-4f));
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = make_camera({}, Quaternion::identity(), "A");
    Camera& b = make_camera({}, Quaternion::identity(), "B");
    EXPECT_EQ(Camera::main(), &a); // first enabled
    b.game_object().set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), &b);
    // The tag changes which camera is main but not the list, which keeps the order a, b.
    EXPECT_EQ(Camera::all_cameras(), (std::vector<Camera*>{&a, &b}));

    b.set_enabled(false);
    EXPECT_EQ(Camera::main(), &a);
    b.set_enabled(true);
    EXPECT_EQ(Camera::main(), &b);
    b.game_object().set_active(false);
    EXPECT_EQ(Camera::main(), &a);
    // b is still inactive at this point, so with a disabled no camera is left to choose.
    a.set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::all_cameras().empty());

    // b is made active again first, so that its destruction, not its inactive state, is what
    // removes it. a stays disabled throughout.
    b.game_object().set_active(true);
    GameObject::destroy(b.game_object());
    step();
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
