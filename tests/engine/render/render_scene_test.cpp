// The frame the renderer gets: which renderers each camera sees, lights, effects, the null backend.
#include <algorithm>

#include "engine/render/render_scene.hpp"
#include "support/engine_fixture.hpp"

using namespace tf;

namespace {

// A backend that draws nothing but wants the frame collected, as a real one does.
struct Looking : Renderer {
    void render(const RenderScene&) override {}
    bool screenshot(const std::filesystem::path&) override { return false; }
    const char* name() const override { return "looking"; }
};

// Each test starts with a backend that wants the frame collected and one camera at the origin
// looking along +z. Changes made after cube() still count, because nothing is collected until
// step().
class RenderSceneTest : public tf::test::EngineTest {
protected:
    RenderSceneTest() {
        // Must be in place before the first step(): under the null backend the views and draws
        // stay empty and there would be nothing to check.
        render_scene().set_renderer(std::make_unique<Looking>());
        GameObject& go = GameObject::create("Main Camera");
        go.set_tag("MainCamera");
        cam = go.add_component<Camera>();
        // With 90 degrees the half height of the view equals the distance ahead. At z = 10 that is
        // 10, and at 16:9 the half width is 10 * 16 / 9 = 17.8.
        cam->field_of_view = 90;
    }

    MeshRenderer& cube(const char* name, Vector3 at, int layer = 0) {
        GameObject& go = GameObject::create(name);
        go.transform().set_position(at);
        go.set_layer(layer);
        MeshRenderer* r = go.add_component<MeshRenderer>();
        r->mesh = box_mesh;
        return *r;
    }

    /// Names of the objects the view draws.
    static std::vector<std::string> seen(const RenderScene& rs, const CameraView& v) {
        std::vector<std::string> names;
        // A view holds indexes into the scene's draw list, not the items themselves, so the scene
        // and the view must come from the same frame.
        for (std::uint32_t i : v.draws) {
            const RendererComponent* r = rs.draws()[i].renderer;
            // The renderer pointer is null once its object has been destroyed, while the draw item
            // itself stays until the next frame.
            names.push_back(r ? r->name() : "(gone)");
        }
        // Sorted so that a test depends on what is drawn and not on the draw order. "(gone)" sorts
        // ahead of names that start with a letter.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The camera must have a view in the current frame. The result refers into the scene's own
    // list, which the next frame rewrites, so fetch it again after each step().
    const CameraView& view_of(const Camera* c) {
        const auto& views = render_scene().views();
        auto it =
            std::find_if(views.begin(), views.end(), [&](const CameraView& v) { return v.camera == c; });
        EXPECT_NE(it, views.end());
        return *it;
    }

    Camera* cam = nullptr;
    MeshRef box_mesh = make_box();
};

using Names = std::vector<std::string>;

TEST_F(RenderSceneTest, CameraSeesWhatIsInFrontWithinItsLayersAndDistances) {
    cube("ahead", {0, 0, 10});
    cube("behind", {0, 0, -10});
    cube("far left", {-40, 0, 10}); // outside the 16:9, 90-degree frustum (half width 17.8)
    // The centre is 0.42 past the edge in x, but only about 0.21 measured square to the slanted
    // plane. The unit box has a bounding sphere of radius 0.87, so it still reaches inside.
    cube("edge", {-18.2f, 0, 10});  // its bounding sphere still touches the left plane
    cube("hidden layer", {0, 0, 10}, 5);
    cube("near layer 20", {0, 0, 10}, 20);
    cube("far layer 20", {0, 0, 20}, 20);
    cube("beyond the far plane", {0, 0, 1200});
    MeshRenderer& off = cube("disabled", {0, 0, 10});
    off.set_enabled(false);
    cube("no mesh", {0, 0, 10}).mesh = nullptr;

    // All bits set except bit 5, so layer 5 alone is hidden from this camera.
    cam->culling_mask = ~(1u << 5);
    // Layer 20 ends at 15 for this camera: the cube at 10 stays and the one at 20 goes, though the
    // far plane is further off.
    cam->layer_cull_distances[20] = 15;
    step();

    const RenderScene& rs = render_scene();
    // Ten cubes less the disabled one and the one with no mesh. The list is not culled; even the
    // cube behind the camera is in it, and culling shows only in each view's indexes.
    EXPECT_EQ(rs.draws().size(), 8u); // every enabled renderer with a mesh
    EXPECT_EQ(seen(rs, view_of(cam)), (Names{"ahead", "edge", "near layer 20"}));
}

TEST_F(RenderSceneTest, DrawsCarryPoseBoundsAndMaterial) {
    MeshRenderer& r = cube("crate", {1, 2, 3});
    // The box has half extents of 0.5, so a scale of 2 gives the world extents of 1 checked below.
    r.transform().set_local_scale({2, 2, 2});
    r.material.color = Color::red();
    step();
    const DrawItem& d = render_scene().draws().at(0);
    EXPECT_EQ(d.material->color, Color::red());
    EXPECT_EQ(d.local_to_world.get_position(), Vector3(1, 2, 3));
    EXPECT_EQ(d.world_bounds.center, Vector3(1, 2, 3));
    EXPECT_EQ(d.world_bounds.extents, Vector3(1, 1, 1));
    EXPECT_FALSE(d.skinned);
}

TEST_F(RenderSceneTest, DestroyedAndDeactivatedRenderersLeave) {
    MeshRenderer& a = cube("a", {0, 0, 10});
    cube("b", {0, 0, 10});
    GameObject::destroy(a.game_object());
    step(); // destruction comes at the end of the frame, after the drawing; the frame's list forgets it
    // The view still has two indexes, but the first item's renderer has been cleared, so a backend
    // must allow for a null renderer here.
    EXPECT_EQ(seen(render_scene(), view_of(cam)), (Names{"(gone)", "b"}));
    step();
    EXPECT_EQ(seen(render_scene(), view_of(cam)), (Names{"b"}));
    GameObject::find("b")->set_active(false);
    step();
    EXPECT_TRUE(render_scene().draws().empty());
}

TEST_F(RenderSceneTest, ViewsAreInDepthOrderWithTheirEffects) {
    GameObject& gun = GameObject::create("Gun Camera");
    Camera* gun_cam = gun.add_component<Camera>();
    gun_cam->depth = 1;
    gun_cam->clear_flags = CameraClearFlags::Depth;
    cam->depth = 0;
    GrayscaleEffect* gray = cam->game_object().add_component<GrayscaleEffect>();
    gray->set_enabled(false);
    GameObject& back = GameObject::create("Backdrop");
    Camera* back_cam = back.add_component<Camera>();
    // The cameras were made with depths 0, 1 and -1, so the expected order comes out only if the
    // views are sorted and not left in creation order.
    back_cam->depth = -1;
    step();

    const auto& views = render_scene().views();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].camera, back_cam);
    EXPECT_EQ(views[1].camera, cam);
    EXPECT_EQ(views[2].camera, gun_cam);
    EXPECT_EQ(views[2].clear_flags, CameraClearFlags::Depth);
    // The effect component is on the camera but disabled, so merely being there must not turn the
    // view grey.
    EXPECT_FALSE(views[1].effects.grayscale);

    gray->set_enabled(true);
    gray->effect_amount = 0.75f;
    step();
    EXPECT_TRUE(view_of(cam).effects.grayscale);
    EXPECT_FLOAT_EQ(view_of(cam).effects.grayscale_amount, 0.75f);
}

TEST_F(RenderSceneTest, ReusedViewsFollowChangesBetweenFrames) {
    // The views and their lists are kept from frame to frame: each frame must still describe that
    // frame only (order by depth, equal depths in enable order, nothing left from before).
    GameObject& side = GameObject::create("Side Camera");
    Camera* side_cam = side.add_component<Camera>();
    side_cam->field_of_view = 90;
    // The view's horizontal half angle is about 61 degrees, so with the cameras 90 degrees apart
    // neither sees the cube straight ahead of the other.
    side.transform().set_euler_angles({0, 90, 0}); // looks along +x
    cube("ahead", {0, 0, 10});
    cube("right", {10, 0, 0});
    step();
    ASSERT_EQ(render_scene().views().size(), 2u);
    EXPECT_EQ(render_scene().views()[0].camera, cam); // equal depths: enable order
    EXPECT_EQ(seen(render_scene(), view_of(cam)), (Names{"ahead"}));
    EXPECT_EQ(seen(render_scene(), view_of(side_cam)), (Names{"right"}));

    side_cam->depth = -1;
    GameObject::find("ahead")->set_active(false);
    cube("ahead too", {0, 0, 20});
    step();
    const auto& views = render_scene().views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].camera, side_cam);
    EXPECT_EQ(views[1].camera, cam);
    // The old "ahead" must be gone from the reused list, and the indexes must point at this
    // frame's items although the draw list has changed.
    EXPECT_EQ(seen(render_scene(), views[1]), (Names{"ahead too"}));
    EXPECT_EQ(seen(render_scene(), views[0]), (Names{"right"}));

    side_cam->set_enabled(false);
    step();
    // The spare view of the disabled camera must not be counted, even if its storage is kept for
    // later.
    ASSERT_EQ(render_scene().views().size(), 1u);
    EXPECT_EQ(render_scene().views()[0].camera, cam);
    EXPECT_EQ(seen(render_scene(), render_scene().views()[0]), (Names{"ahead too"}));

    // Three cameras at mixed depths, enabled in this order: gun (2), side (0), back (-3), main (0).
    side_cam->set_enabled(true);
    GameObject& gun = GameObject::create("Gun Camera");
    Camera* gun_cam = gun.add_component<Camera>();
    gun_cam->depth = 2;
    GameObject& back = GameObject::create("Back Camera");
    Camera* back_cam = back.add_component<Camera>();
    back_cam->depth = -3;
    side_cam->depth = 0;
    step();
    std::vector<const Camera*> order;
    for (const CameraView& v : render_scene().views())
        order.push_back(v.camera);
    // The back camera at -3 comes first and the gun at 2 last. Main and side tie at 0, and main
    // goes first because it was enabled in the fixture, before side was enabled again.
    EXPECT_EQ(order, (std::vector<const Camera*>{back_cam, cam, side_cam, gun_cam}));
}

TEST_F(RenderSceneTest, LightsAndParticleSystemsAreListed) {
    GameObject& sun = GameObject::create("Sun");
    sun.transform().set_rotation(Quaternion::euler(90, 0, 0)); // shining down
    Light* l = sun.add_component<Light>();
    l->type = LightType::Directional;
    GameObject& fx = GameObject::create("Dust");
    fx.set_layer(5);
    fx.add_component<ParticleSystem>();
    cam->culling_mask = ~(1u << 5);
    step();
    const RenderScene& rs = render_scene();
    ASSERT_EQ(rs.lights().size(), 1u);
    EXPECT_EQ(rs.lights()[0].direction, Vector3::down());
    // The scene lists the system whatever its layer; the camera's mask is applied only when the
    // view is filled.
    ASSERT_EQ(rs.particle_systems().size(), 1u);
    EXPECT_TRUE(view_of(cam).particles.empty()); // its layer is not drawn
    l->set_enabled(false);
    step();
    EXPECT_TRUE(rs.lights().empty());
}

TEST_F(RenderSceneTest, NullRendererGetsEveryFrameAndHasNoScreenshots) {
    render_scene().set_renderer(nullptr); // back to the null backend
    // Points at the backend the scene owns, so it is good only until set_renderer() is called
    // again below.
    auto* null = dynamic_cast<NullRenderer*>(&render_scene().renderer());
    ASSERT_NE(null, nullptr);
    step(3);
    EXPECT_EQ(null->frames(), 3);
    EXPECT_FALSE(render_scene().screenshot("unused.png"));

    struct Recording : Renderer {
        int frames = 0;
        size_t draws = 0;
        void render(const RenderScene& s) override {
            ++frames;
            // Read during the call itself, which shows that the draws are collected before the
            // backend is asked to render.
            draws = s.draws().size();
        }
        bool screenshot(const std::filesystem::path&) override { return true; }
        const char* name() const override { return "recording"; }
    };
    auto rec = std::make_unique<Recording>();
    // Ownership moves to the scene on the next line; this plain pointer stays usable while the
    // backend is installed.
    Recording* seen_by = rec.get();
    render_scene().set_renderer(std::move(rec));
    cube("a", {0, 0, 5});
    step();
    EXPECT_EQ(seen_by->frames, 1);
    EXPECT_EQ(seen_by->draws, 1u);
    EXPECT_TRUE(render_scene().screenshot("x.png"));
}

TEST_F(RenderSceneTest, AHeadlessRunCollectsNothing) {
    cube("a", {0, 0, 5});
    // Fills the lists first, so the checks after the switch prove that they are emptied and not
    // just never filled.
    step();
    EXPECT_FALSE(render_scene().views().empty());
    render_scene().set_renderer(nullptr); // the null backend of a headless run
    step();
    EXPECT_TRUE(render_scene().views().empty());
    EXPECT_TRUE(render_scene().draws().empty());
}

} // namespace

TEST_F(RenderSceneTest, ACameraDrawingOverItsParentsPictureSharesItsGrayscale) {
    cam->game_object().add_component<GrayscaleEffect>()->effect_amount = 0.5f;
    // Sharing needs both conditions: the camera sits under the main one, and it clears depth only,
    // so it draws over the picture already there. The second and third rows each drop one of them.
    struct Case {
        const char* name;
        bool under_main;
        CameraClearFlags clear;
        bool gray;
    } cases[] = {
        {"gun camera under the view", true, CameraClearFlags::Depth, true},
        {"own picture under the view", true, CameraClearFlags::SolidColor, false},
        {"overlay elsewhere", false, CameraClearFlags::Depth, false},
    };
    for (const Case& c : cases) {
        GameObject& go = GameObject::create(c.name, c.under_main ? &cam->transform() : nullptr);
        Camera* other = go.add_component<Camera>();
        // Above the main camera's 0, so this view is drawn after the picture it may lie over.
        other->depth = 1;
        other->clear_flags = c.clear;
        step();
        EXPECT_EQ(view_of(other).effects.grayscale, c.gray) << c.name;
        if (c.gray) {
            EXPECT_FLOAT_EQ(view_of(other).effects.grayscale_amount, 0.5f) << c.name;
        }
        // The destroy takes effect at the end of the step, so the next case starts with the main
        // camera alone.
        GameObject::destroy(go);
        step();
    }
}
