// The worlds behind the menu and the gun screen, as the game builds them, and the settings page's
// sliders showing their values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "creatures/obj3_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/instanced_mesh_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/terrain_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "menus/gun_sel_handler.hpp"
#include "menus/menu_handler.hpp"
#include "scenes/game_scenes.hpp"
#include "state/desktop_settings.hpp"
#include "support/engine_fixture.hpp"

namespace tf::test {
namespace {

class BackdropTest : public EngineTest {
protected:
    BackdropTest() { scenes::register_game_scenes(engine->scenes()); }
    void open(const char* scene) {
        // The start-up scene leaves the persistent sound objects and moves on to the menu.
        engine->scenes().load_scene(scenes::kStartup);
        run_for(1);
        ASSERT_TRUE(GameObject::find_object_of_type<Menu_Handler>());
        if (std::string(scene) != scenes::kMenu) engine->scenes().load_scene(scene);
        step(2);
    }
    static Camera& main_camera() {
        GameObject* go = GameObject::find_with_tag("MainCamera");
        EXPECT_TRUE(go);
        return *go->get_component<Camera>();
    }
    static std::array<Vector3, 8> corners(const Bounds& b) {
        std::array<Vector3, 8> out;
        for (int i = 0; i < 8; ++i)
            out[static_cast<size_t>(i)] = {i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                                           i & 4 ? b.max().z : b.min().z};
        return out;
    }
    /// The corners of every mesh under `go` (hidden ones too), each mesh's own box carried into
    /// the world by its object's pose.
    static std::vector<Vector3> mesh_corners(GameObject& go) {
        std::vector<Vector3> out;
        for (RendererComponent* r : go.get_components_in_children<RendererComponent>(true))
            if (r->mesh)
                for (Vector3 c : corners(r->mesh->bounds))
                    out.push_back(r->transform().transform_point(c));
        return out;
    }
    /// Whether the segment a..b passes through the box (slab test).
    static bool crosses(const Bounds& box, Vector3 a, Vector3 b) {
        float lo = 0, hi = 1;
        const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
        const float mn[3] = {box.min().x, box.min().y, box.min().z},
                    mx[3] = {box.max().x, box.max().y, box.max().z};
        for (int k = 0; k < 3; ++k) {
            const float d = to[k] - from[k];
            if (std::fabs(d) < 1e-6f) {
                if (from[k] < mn[k] || from[k] > mx[k]) return false;
                continue;
            }
            float t0 = (mn[k] - from[k]) / d, t1 = (mx[k] - from[k]) / d;
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            hi = std::min(hi, t1);
            if (lo > hi) return false;
        }
        return true;
    }
};

TEST_F(BackdropTest, TheMenuShowsTheForestWithCreaturesGrazingBesideTheButtons) {
    open(scenes::kMenu);
    GameObject* terrain = GameObject::find("Terrain");
    ASSERT_TRUE(terrain);
    ASSERT_TRUE(terrain->get_component<TerrainRenderer>());
    EXPECT_EQ(terrain->get_component<TerrainRenderer>()->theme, TerrainTheme::Forest);
    // Nothing in the menu walks on the ground or shoots at it.
    EXPECT_FALSE(terrain->get_component<TerrainCollider>());
    EXPECT_TRUE(GameObject::find_object_of_type<Environment>());
    GameObject* plants = GameObject::find("Vegetation");
    ASSERT_TRUE(plants);
    size_t copies = 0;
    for (InstancedMeshRenderer* r : plants->get_components_in_children<InstancedMeshRenderer>())
        copies += r->instances.size();
    EXPECT_GT(copies, 100u);
    Camera& camera = main_camera();
    EXPECT_EQ(camera.clear_flags, CameraClearFlags::Skybox);

    std::vector<GameObject*> creatures;
    for (Obj3_Controller* c : GameObject::find_objects_of_type<Obj3_Controller>())
        creatures.push_back(&c->game_object());
    ASSERT_GE(creatures.size(), 2u);
    std::vector<Vector3> placed;
    for (GameObject* c : creatures)
        placed.push_back(c->transform().position());
    run_for(5);
    for (size_t i = 0; i < creatures.size(); ++i) {
        GameObject& c = *creatures[i];
        const std::string what = c.name();
        ASSERT_TRUE(c.get_component<Animator>()) << what;
        EXPECT_EQ(c.get_component<Animator>()->get_integer("AnimCount"), 7) << what;
        EXPECT_EQ(c.transform().position(), placed[i]) << what << " walked";
        // Wholly in view, below the horizon's middle, and off the column of the menu's buttons
        // (the middle 28 % of the screen's width).
        for (Vector3 corner : mesh_corners(c)) {
            const Vector3 v = camera.world_to_viewport_point(corner);
            EXPECT_GT(v.z, camera.near_clip_plane) << what;
            EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 0.6f) << what << " at " << v.x << ", " << v.y;
            EXPECT_TRUE(v.x < 0.36f || v.x > 0.64f) << what << " behind the buttons at " << v.x;
        }
    }
    // The grazing is silent: the walk sound belongs to creatures on the move.
    ASSERT_TRUE(Sound_Manager::_instance);
    ASSERT_TRUE(Sound_Manager::_instance->Sound_DinoWalkGrass);
    EXPECT_FALSE(Sound_Manager::_instance->Sound_DinoWalkGrass->isPlaying());
}

TEST_F(BackdropTest, TheGunScreenFramesEveryGunClearBetweenTheBarsAndTheButton) {
    open(scenes::kGunSelection);
    GunSel_Handler& shop = *GunSel_Handler::_instance;
    Camera& camera = main_camera();
    GameObject* turntable = GameObject::find("Turntable");
    ASSERT_TRUE(turntable);
    // The stat bars end 510 px from the left, the next-gun button starts 1110 px from it, the
    // select button's top is 140 px up and the name's foot 600 px up, on a 1280 x 720 screen.
    const float left = 510.0f / 1280, right = 1110.0f / 1280, bottom = 140.0f / 720, top = 600.0f / 720;
    std::vector<Bounds> scenery;
    for (RendererComponent* r : GameObject::find_objects_of_type<RendererComponent>())
        if (!r->transform().is_child_of(turntable->transform())) scenery.push_back(r->world_bounds());
    ASSERT_FALSE(scenery.empty());
    Transform& spin = *shop.Guns.front()->transform().parent();
    for (size_t g = 0; g < shop.Guns.size(); ++g) {
        GameObject& gun = *shop.Guns[g];
        for (float yaw : {0.0f, 40.0f, 90.0f, 150.0f}) {
            spin.set_local_rotation(Quaternion::euler(0, yaw, 0));
            const std::string what = gun.name() + " turned " + std::to_string(yaw);
            const std::vector<Vector3> points = mesh_corners(gun);
            ASSERT_FALSE(points.empty()) << what;
            Bounds box{points.front(), {}};
            float lo_x = 1, hi_x = 0;
            for (Vector3 corner : points) {
                box.encapsulate(corner);
                const Vector3 v = camera.world_to_viewport_point(corner);
                lo_x = std::min(lo_x, v.x);
                hi_x = std::max(hi_x, v.x);
                EXPECT_TRUE(v.x > left && v.x < right && v.y > bottom && v.y < top)
                    << what << " reaches " << v.x << ", " << v.y;
            }
            // Large: side on, the gun spans a good third of the free width.
            if (yaw == 0) {
                EXPECT_GT(hi_x - lo_x, 0.3f * (right - left)) << what;
            }
            // Nothing of the lodge stands between the camera and the gun.
            const Vector3 eye = camera.transform().position();
            for (const Bounds& s : scenery)
                for (Vector3 p : {box.center, box.center + Vector3{box.extents.x * 0.8f, 0, 0},
                                  box.center - Vector3{box.extents.x * 0.8f, 0, 0}})
                    EXPECT_FALSE(crosses(s, eye, p)) << what << ": something at " << s.center.x << ", "
                                                     << s.center.y << ", " << s.center.z << " hides it";
        }
    }
}

TEST_F(BackdropTest, EverySettingsSliderShowsItsValueWithAFillAndAKnob) {
    open(scenes::kMenu);
    std::vector<Slider*> sliders;
    GameObject* sound = GameObject::find("SoundSettings");
    DesktopSettings* desktop = GameObject::find_object_of_type<DesktopSettings>();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(desktop);
    for (GameObject* block : {sound, &desktop->game_object()})
        for (Slider* s : block->get_components_in_children<Slider>(true))
            sliders.push_back(s);
    ASSERT_EQ(sliders.size(), 4u);
    for (Slider* s : sliders) {
        const std::string what = s->game_object().name();
        ASSERT_TRUE(s->fill_rect) << what;
        ASSERT_TRUE(s->handle_rect) << what;
        // The value the page opens with shows before it is ever changed.
        EXPECT_NEAR(s->fill_rect->anchor_max.x, s->normalized_value(), 1e-4f) << what;
        EXPECT_NEAR(s->handle_rect->anchor_min.x, s->normalized_value(), 1e-4f) << what;
        for (float share : {0.0f, 0.25f, 0.5f, 1.0f}) {
            s->set_value(s->min_value() + share * (s->max_value() - s->min_value()));
            step();
            const Rect track = RectTransform::of(s->game_object()).world_rect();
            const Rect fill = s->fill_rect->world_rect();
            const Rect knob = s->handle_rect->world_rect();
            const std::string at = what + " at " + std::to_string(share);
            // The fill runs from the track's start to the value, inside the track's height.
            EXPECT_NEAR(fill.x, track.x, 0.5f) << at;
            EXPECT_NEAR(fill.width, share * track.width, 0.5f) << at;
            EXPECT_GT(fill.height, 0) << at;
            EXPECT_LE(fill.height, track.height) << at;
            // The knob's centre travels the track less its own width, so it never hangs over an end.
            const float centre = track.x + knob.width / 2 + share * (track.width - knob.width);
            EXPECT_NEAR(knob.x + knob.width / 2, centre, 0.5f) << at;
            EXPECT_GT(knob.width, 0) << at;
        }
    }
}

} // namespace
} // namespace tf::test
