// The bullet view: the bullet's flight frame by frame and the camera riding its curves, aiming
// suspended and back 2 s after, and the follow camera's effects, slow motion and restoring.
#include "hunt/bullet_camera.hpp"

#include <cmath>

#include "aiming/camera_controller.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/ui/canvas_group.hpp"
#include "hunt/bulletfollow.hpp"
#include "hunt/hunt_fixture.hpp"
#include "hunt/play_area_manager.hpp"
#include "state/desktop_settings.hpp"
#include "state/my_game_prefs.hpp"

namespace tf::test {
namespace {

class BulletViewTest : public HuntTest {
protected:
    BulletViewTest() {
        with_panels = true; // the HUD, which the flight veils
        build();
        aim = camera->game_object().add_component<CameraController>();
        muzzle = &GameObject::create("Muzzle", &camera->transform());
        muzzle->transform().set_local_position({0, 0, 0.5f});
        gun->m_Pos = muzzle;
        bullet_prefab.name = "SniperBullet";
        bullet_prefab.build = [this](Transform* parent) -> GameObject& {
            auto& root = GameObject::create("SniperBullet", parent);
            flight = root.add_component<Bulletfollow>();
            auto& model = GameObject::create("Model", &root.transform());
            auto& cam = GameObject::create("BulletCam", &root.transform());
            flight->_mbullet = &model;
            flight->mT_BulletCamera = &cam;
            flight->_TStartPos = muzzle;
            flight->_TEndpos = body[0];
            flight->mAnimationCurves.resize(8);
            flight->mAnimationCurves[5] = AnimationCurve::constant(0, 5, 0.5f);
            flight->mAnimationCurves[6] = AnimationCurve::constant(0, 5, 1);
            flight->mAnimationCurves[7] = AnimationCurve::constant(0, 5, 0.2f);
            return root;
        };
        gun->m_Bullet = &bullet_prefab;
        step();
    }

    CameraController* aim = nullptr;
    GameObject* muzzle = nullptr;
    Prefab bullet_prefab;
    Bulletfollow* flight = nullptr;
};

// About 107 frames to 0.8 (0.8 / 0.0075) and about 10 more at 0.02 to 1; per frame, not per second.
// While the camera rides the bullet its offset grows by the curves' values every frame: 0.5 across,
// 0.2 down and 1 x 0.1 forward.
TEST_F(BulletViewTest, FlightTakesAHundredAndSevenFramesAndTenMore) {
    aim->aim_at(body[0]->transform().position());
    shoot();
    ASSERT_TRUE(gun->hit.has_value());
    const Vector3 target = gun->hit->point;
    gun->Call_BulletFollow();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(gun->Temp, target);

    int curve_frames = 0;
    int last_frames = 0;
    GameObject* rider = flight->mT_BulletCamera.get();
    while (flight->mfTime <= 1 && curve_frames + last_frames < 300) {
        const float before = flight->mfTime;
        step();
        EXPECT_FALSE(aim->enabled()) << "aiming is suspended for the flight";
        if (before <= 0.8f) {
            ++curve_frames;
            if (curve_frames == 107) {
                const Vector3 offset = rider->transform().position() - flight->transform().position();
                EXPECT_NEAR(offset.x, 107 * 0.5f, 0.01f);
                EXPECT_NEAR(offset.y, -107 * 0.2f, 0.01f);
                EXPECT_NEAR(offset.z, 107 * 0.1f, 0.01f);
                EXPECT_EQ(rider->transform().parent(), nullptr) << "let go of the bullet from 0.8";
            }
        } else {
            ++last_frames;
        }
    }
    EXPECT_EQ(curve_frames, 107);
    EXPECT_GE(last_frames, 9);
    EXPECT_LE(last_frames, 10);
    const Vector3 start = muzzle->transform().position();
    EXPECT_LT(Vector3::distance(flight->transform().position(), target),
              0.02f * Vector3::distance(start, target));

    // Aiming comes back 2 s after the flight, and the riding camera goes.
    run_for(1.9);
    EXPECT_FALSE(aim->enabled());
    EXPECT_TRUE(flight->mT_BulletCamera);
    run_for(0.2);
    EXPECT_TRUE(aim->enabled());
    EXPECT_FALSE(flight->mT_BulletCamera);
}

TEST_F(BulletViewTest, MissingCurvesAreReportedAndReadAsZero) {
    aim->aim_at(body[0]->transform().position());
    shoot();
    gun->Call_BulletFollow();
    flight->mAnimationCurves.resize(6);
    ExpectBadData bad;
    step();
    EXPECT_TRUE(bad.any_contains("mAnimationCurves"));
    step();
    EXPECT_NEAR(flight->mfTime, 2 * 0.0075f, 1e-6f);
}

// The follow camera is an object of its own under the rig's camera: DisableGun shows it and
// hides the gun, SetBackValues hides it again and leaves the rifle running.
TEST_F(BulletViewTest, FollowCameraRestoresWhatItSavedAtStart) {
    auto& mesh = GameObject::create("GunMesh", &camera->transform());
    gun->Disable_Obj = {&mesh};
    auto& follow_go = GameObject::create("BulletCamera", &camera->transform());
    auto* follow = follow_go.add_component<BulletCamera>();
    follow->smooth = 3;
    follow->distance = 12;
    follow->_cameraEffect = BulletCamera::CameraFollowEffects::Effect8;
    follow->normalEffect = true;
    follow_go.set_active(false);

    aim->aim_at(body[0]->transform().position());
    shoot();
    gun->DisableGun();
    EXPECT_FALSE(mesh.active_self());
    EXPECT_TRUE(follow->is_active_and_enabled());
    step(); // its start saves position, effect, smooth and distance
    const Vector3 saved = follow_go.transform().position();
    follow->target = body[0];

    follow->SetTheValues();
    EXPECT_FLOAT_EQ(engine->time().time_scale(), 0.05f);
    run_for(49); // 2.45 s of game time
    EXPECT_FLOAT_EQ(engine->time().time_scale(), 0.05f);
    run_for(1.5);
    EXPECT_FLOAT_EQ(engine->time().time_scale(), 1);
    EXPECT_EQ(follow->_cameraEffect, BulletCamera::CameraFollowEffects::Effect1);
    EXPECT_FLOAT_EQ(follow->smooth, 10);
    EXPECT_FLOAT_EQ(follow->distance, 30);

    follow->SetBackValues();
    EXPECT_EQ(follow_go.transform().position(), saved);
    EXPECT_EQ(follow->_cameraEffect, BulletCamera::CameraFollowEffects::Effect8);
    EXPECT_FLOAT_EQ(follow->smooth, 3);
    EXPECT_FLOAT_EQ(follow->distance, 12);
    EXPECT_FALSE(follow_go.active_self());
    step();
    EXPECT_TRUE(gun->is_active_and_enabled());
    EXPECT_TRUE(aim->is_active_and_enabled());
}

class FollowEffectTest : public EngineTest {
protected:
    FollowEffectTest() {
        target = &GameObject::create("Target");
        target->transform().set_position({10, 0, 20});
        auto& go = GameObject::create("BulletCamera");
        cam = go.add_component<Camera>();
        follow = go.add_component<BulletCamera>();
        follow->target = target;
        step();
    }
    GameObject* target = nullptr;
    Camera* cam = nullptr;
    BulletCamera* follow = nullptr;
};

TEST_F(FollowEffectTest, EffectTwoNarrowsFiftyDegreesASecondDownToFive) {
    follow->_cameraEffect = BulletCamera::CameraFollowEffects::Effect2;
    run_for(0.5);
    EXPECT_NEAR(cam->field_of_view, 35, 0.01f);
    run_for(2);
    EXPECT_FLOAT_EQ(cam->field_of_view, 5);
    const Vector3 to_target = (target->transform().position() - follow->transform().position()).normalized();
    EXPECT_NEAR(Vector3::dot(to_target, follow->transform().forward()), 1, 1e-4f);
}

TEST_F(FollowEffectTest, EffectEightMovesTowardItsFramingPoint) {
    follow->_cameraEffect = BulletCamera::CameraFollowEffects::Effect8;
    follow->distance = 4;
    follow->yOffset = 1;
    follow->smooth = 30; // half the way each 1/60 s frame
    follow->transform().set_position({0, 0, 0});
    step(); // halfway to (10 - 4 / 2, 0 + 1, 20 - 4)
    EXPECT_EQ(follow->transform().position(), (Vector3{4, 0.5f, 8}));
    step();
    EXPECT_EQ(follow->transform().position(), (Vector3{6, 0.75f, 12}));
    follow->SetTheValues();
    EXPECT_FLOAT_EQ(engine->time().time_scale(), 0.05f);
    engine->time().set_time_scale(1);
}

// Manual look: half the width across is 360 x 0.5 x 0.5 = 90 degrees; half the height up is
// 90 x 0.5 x 0.5 x 0.85 = 19.125, held to _maxYAngle + 1.
TEST_F(FollowEffectTest, EffectSixTurnsWithADrag) {
    follow->_cameraEffect = BulletCamera::CameraFollowEffects::Effect6;
    follow->_minYAngle = -20;
    follow->_maxYAngle = 10;
    SyntheticInput& in = input().synthetic();
    in.touch_begin(0, {100, 100});
    step();
    in.touch_move(0, {740, 460});
    step();
    EXPECT_NEAR(follow->rotationX, 90, 1e-3f);
    EXPECT_FLOAT_EQ(follow->rotationY, 11);
    in.touch_move(0, {740, 200}); // 100 pixels up from the start: 5.3125
    step();
    EXPECT_NEAR(follow->rotationY, 5.3125f, 1e-4f);
    in.touch_end(0);
    run_for(5);
    EXPECT_NEAR(follow->FinalRotWithLerp.x, 90, 0.01f);
}

TEST_F(FollowEffectTest, KeysOneToFourPickTheFirstFourEffects) {
    for (int i = 0; i < 4; ++i) {
        input().synthetic().tap_key(std::to_string(i + 1));
        step();
        EXPECT_EQ(follow->_cameraEffect, static_cast<BulletCamera::CameraFollowEffects>(i));
        step();
    }
}

TEST_F(EngineTest, BulletViewSetsTheMainCamerasLayerDistances) {
    auto& go = GameObject::create("Main Camera");
    go.set_tag("MainCamera");
    auto* main = go.add_component<Camera>();
    main->layer_cull_distances.fill(7);
    auto* follow = GameObject::create("BulletCamera").add_component<BulletCamera>();
    follow->SetRenderingLayerPropertiesForCameraInStart();
    for (int layer = 0; layer < Camera::layer_count; ++layer) {
        float expected = 0;
        if (layer >= 20 && layer <= 24) expected = std::array<float, 5>{15, 25, 50, 75, 100}[layer - 20];
        EXPECT_FLOAT_EQ(main->layer_cull_distances[static_cast<size_t>(layer)], expected)
            << "layer " << layer;
    }
}

// A kill shot of a rig with a bullet starts the view by itself. However the player ends it (watching
// it through, a click or a tap after it began) or switches the bullet camera off, the shot is the
// same: the head shot kills the first Tyrannosaurus (101 against 100 health), one target is left, one
// head shot is counted, and aiming is back once the view is over.
enum class ViewEnd { Watched, Clicked, Tapped, SwitchedOff };

class BulletViewEndTest : public BulletViewTest, public ::testing::WithParamInterface<ViewEnd> {};

TEST_P(BulletViewEndTest, KillShotComesOutTheSameHoweverTheViewEnds) {
    const ViewEnd end = GetParam();
    if (end == ViewEnd::SwitchedOff) DesktopSettings::set_bullet_camera(false);
    auto hud_alpha = [&] {
        const auto* veil = hud_manager->get_component<CanvasGroup>();
        return veil && veil->enabled() ? veil->alpha : 1.0f;
    };
    aim->aim_at(head[0]->transform().position());
    shoot();
    ASSERT_TRUE(gun->hit.has_value());
    const Vector3 struck = gun->hit->point;

    if (end == ViewEnd::SwitchedOff) {
        EXPECT_EQ(flight, nullptr) << "no bullet view without the setting";
        EXPECT_EQ(Bulletfollow::running(), nullptr);
        step();
        EXPECT_TRUE(aim->enabled()) << "aiming never stops";
    } else {
        ASSERT_NE(flight, nullptr) << "the kill shot starts the bullet view";
        step(3);
        EXPECT_FALSE(aim->enabled());
        EXPECT_EQ(Bulletfollow::running(), flight);
        EXPECT_EQ(hud_alpha(), 0) << "the flight fills the screen: no HUD, no scope overlay";
        SyntheticInput& in = input().synthetic();
        if (end == ViewEnd::Clicked) in.click({640, 360});
        if (end == ViewEnd::Tapped) in.tap({640, 360});
        if (end == ViewEnd::Watched) {
            while (flight->mfTime <= 1)
                step();
            run_for(2.1);
        } else {
            step(2);
            EXPECT_LT(flight->mfTime, 1.1f);
        }
        // Watched, its last frame places it a last step short of the hit point.
        const float left = Vector3::distance(flight->transform().position(), struck);
        EXPECT_LE(left, end == ViewEnd::Watched
                            ? 0.02f * Vector3::distance(muzzle->transform().position(), struck)
                            : 1e-4f)
            << "the bullet ends at the hit point";
        EXPECT_FALSE(flight->mT_BulletCamera) << "its camera is gone";
        EXPECT_EQ(Bulletfollow::running(), nullptr);
        EXPECT_TRUE(aim->enabled());
    }
    EXPECT_EQ(hud_alpha(), 1) << "the HUD is back once the view is over";
    EXPECT_EQ(gun->Temp, end == ViewEnd::SwitchedOff ? Vector3{} : struck);
    EXPECT_LE(rex[0]->mf_Health, 0);
    EXPECT_EQ(rex[1]->mf_Health, 100);
    EXPECT_EQ(level->mi_Rex, 1);
    EXPECT_EQ(level->mi_TotalTargets, 1);
    EXPECT_EQ(MyGamePrefs::Count_HeadShot, 1);
    EXPECT_EQ(MyGamePrefs::Count_BodyShot, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, BulletViewEndTest,
                         ::testing::Values(ViewEnd::Watched, ViewEnd::Clicked, ViewEnd::Tapped,
                                           ViewEnd::SwitchedOff));

// The shot's own press does not skip the view, and a wounding shot starts none.
TEST_F(BulletViewTest, OnlyKillShotsStartTheViewAndTheFiringPressDoesNotSkipIt) {
    aim->aim_at(body[0]->transform().position());
    shoot();
    EXPECT_EQ(flight, nullptr) << "51 damage leaves the Tyrannosaurus standing";
    EXPECT_GT(rex[0]->mf_Health, 0);
    input().synthetic().mouse_button_down(0);
    step();
    aim->set_enabled(true);
    aim->aim_at(head[0]->transform().position());
    shoot();
    ASSERT_NE(flight, nullptr);
    input().synthetic().mouse_button_up(0);
    step(3);
    EXPECT_NE(Bulletfollow::running(), nullptr) << "the press that was down when it fired is no skip";
    EXPECT_GT(flight->mfTime, 0);
    EXPECT_LT(flight->mfTime, 0.1f);
}

TEST_F(EngineTest, BulletCameraSettingIsOnUntilSwitchedOffAndBadValuesReadAsOn) {
    EXPECT_TRUE(DesktopSettings::bullet_camera());
    DesktopSettings::set_bullet_camera(false);
    EXPECT_EQ(prefs().get_int("BulletCamera"), 0);
    EXPECT_FALSE(DesktopSettings::bullet_camera());
    prefs().set_int("BulletCamera", 7);
    ExpectBadData bad;
    EXPECT_TRUE(DesktopSettings::bullet_camera());
    EXPECT_TRUE(bad.any_contains("BulletCamera"));
}

} // namespace
} // namespace tf::test
