// The gun rig's first-person parts: the gun camera draws the gun and the arms and nothing of the
// world, the main camera the world and nothing of the gun; the scope view swaps them for the
// scope overlay.
#include <algorithm>
#include <memory>

#include "aiming/zoom_slider.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/raycastfire.hpp"
#include "hunt/scope_overlay.hpp"
#include "hunt/shot_effects.hpp"
#include "prefabs/gun_rig_prefab.hpp"
#include "scenes/level_data.hpp"
#include "support/engine_fixture.hpp"

namespace {

using namespace tf;

// Draws nothing. The tests read the lists of views and draws the scene prepares for a renderer, so
// no pixels and no graphics device are needed.
struct Looking : Renderer {
    void render(const RenderScene&) override {}
    bool screenshot(const std::filesystem::path&) override { return false; }
    const char* name() const override { return "looking"; }
};

// Builds one gun rig with a small HUD and a rock, then asks which renderers each camera listed.
class FirstPersonRigTest : public tf::test::EngineTest {
protected:
    void SetUp() override {
        auto& canvas = GameObject::create("Canvas_PlayArea");
        canvas.add_component<Canvas>();
        hud_scope = &GameObject::create("Scope", &canvas.transform());
        RectTransform::of(*hud_scope);
        // Created after the scope slot, so it follows the slot among the canvas's children and the
        // overlay has to be put between the two.
        crosshair = &GameObject::create("Crosshair", &canvas.transform());
        auto& track = GameObject::create("ZoomSlider", &canvas.transform());
        slider = track.add_component<Slider>();
        // The scope test drives the slider to 10, so its range has to reach that far.
        slider->set_max_value(10);
        track.add_component<ZoomSlider>()->MySlider = slider;
        scenes::GunData gun;
        // The overlay built for the gun is expected to carry this name.
        gun.scope = "Scope_4";
        rig = prefabs::build_gun_rig(4, gun, *hud_scope);
        // A rock ahead of the player, in the world's default layer.
        auto& rock = GameObject::create("Rock");
        rock.transform().set_position({0, 0, 20});
        rock_renderer = rock.add_component<MeshRenderer>();
        rock_renderer->mesh = make_box({2, 2, 2});
        // The rig is switched on last, when the HUD, the slider and the rock already exist.
        rig.root->set_active(true);
        weapon = rig.weapon->get_component<genericShooter>();
        render_scene().set_renderer(std::make_unique<Looking>());
        // seen_by() reads the lists of a finished frame, so frames must run after the rig is
        // active and the renderer is in place.
        step(2);
    }

    /// The renderers a camera's view listed last frame.
    std::vector<const RendererComponent*> seen_by(const GameObject& camera) {
        std::vector<const RendererComponent*> out;
        // A view stores indices into the scene's shared draw list, so each one is looked up there.
        // Views without a camera are skipped, and a renderer listed twice would appear twice in
        // the result.
        for (const CameraView& v : render_scene().views())
            if (v.camera && &v.camera->game_object() == &camera)
                for (std::uint32_t i : v.draws)
                    out.push_back(render_scene().draws()[i].renderer);
        return out;
    }

    // Compares by address: the very same component must be listed, not one that looks like it.
    static bool has(const std::vector<const RendererComponent*>& list, const RendererComponent* r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    }

    GameObject* hud_scope = nullptr;
    prefabs::GunRig rig;
    genericShooter* weapon = nullptr;
    MeshRenderer* rock_renderer = nullptr;
    Slider* slider = nullptr;
    GameObject* crosshair = nullptr;
};

TEST_F(FirstPersonRigTest, EachCameraDrawsItsOwnPartOfThePictureOnce) {
    // Guards the GunMesh[0] below, which would read past the end of an empty list.
    ASSERT_EQ(weapon->GunMesh.size(), 1u);
    const RendererComponent* gun = weapon->GunMesh[0]->get_component<MeshRenderer>();
    const RendererComponent* arms = weapon->Hands->get_component<SkinnedMeshRenderer>();
    // A renderer without a mesh could be missing from a view for that reason alone, and the
    // EXPECT_FALSE checks below would then prove nothing.
    ASSERT_TRUE(gun && gun->mesh && arms && arms->mesh) << "the gun and arm models";
    const auto main_view = seen_by(*rig.camera);
    const auto gun_view = seen_by(*rig.gun_cam);
    EXPECT_TRUE(has(main_view, rock_renderer));
    EXPECT_FALSE(has(main_view, gun));
    EXPECT_FALSE(has(main_view, arms));
    EXPECT_TRUE(has(gun_view, gun));
    EXPECT_TRUE(has(gun_view, arms));
    EXPECT_FALSE(has(gun_view, rock_renderer)) << "the world is culled by the main camera only";
    // Covers whatever else the gun camera lists, so a stray object from another layer fails even
    // if no check above names it.
    for (const RendererComponent* r : gun_view)
        EXPECT_EQ(r->game_object().layer(), shot_effects::first_person_layer);
}

TEST_F(FirstPersonRigTest, TheScopeViewHidesGunAndArmsAndShowsTheGunsOwnOverlay) {
    GameObject* overlay = weapon->Scope.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name(), "Scope_4");
    // The gun brings an overlay of its own; the HUD's slot marks the place and is not reused.
    EXPECT_NE(overlay, hud_scope);
    EXPECT_EQ(overlay->transform().sibling_index(), hud_scope->transform().sibling_index() + 1)
        << "under the HUD's widgets that follow the scope slot";
    EXPECT_FALSE(overlay->active_self());
    slider->set_value(10);
    step(10); // the view follows the slider a moment later
    const auto gun_view = seen_by(*rig.gun_cam);
    // The renderers are switched off, not the objects, so the check reads enabled() and not
    // active_self().
    EXPECT_FALSE(weapon->GunMesh[0]->get_component<MeshRenderer>()->enabled());
    EXPECT_FALSE(weapon->Hands->get_component<SkinnedMeshRenderer>()->enabled());
    // Stricter than the two checks above: no other part of the rig may be left in the gun camera's
    // view either.
    EXPECT_TRUE(gun_view.empty());
    EXPECT_TRUE(overlay->active_self());
    EXPECT_FALSE(crosshair->active_self()) << "the reticle takes the crosshair's place";
    // The lens is the square in the middle, black bars at its sides.
    auto* lens = overlay->get_component<ScopeOverlay>()->Lens.get();
    ASSERT_NE(lens, nullptr);
    const Vector2 area = RectTransform::of(*overlay).size();
    const Vector2 lens_size = RectTransform::of(lens->game_object()).size();
    // The side of the lens is the shorter side of the overlay. An area of 1280 x 720 would give a
    // 720 square with a bar of (1280 - 720) / 2 = 280 on each side.
    EXPECT_FLOAT_EQ(lens_size.x, std::min(area.x, area.y));
    EXPECT_FLOAT_EQ(lens_size.y, std::min(area.x, area.y));
    // The way back is checked too, since the overlay, the crosshair and the gun must all return to
    // the hip view.
    slider->set_value(0);
    step(10);
    EXPECT_FALSE(overlay->active_self());
    EXPECT_TRUE(crosshair->active_self());
    EXPECT_TRUE(weapon->GunMesh[0]->get_component<MeshRenderer>()->enabled());
}

} // namespace
