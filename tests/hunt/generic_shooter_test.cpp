// The weapon controller: shots at the fire interval, the magazine and the reserve, reloading, the
// hip and scope views from the zoom slider, and who owns the main camera's field of view.
#include <cmath>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "hunt/hunt_fixture.hpp"

namespace {

// The aiming camera's field-of-view step as the aiming camera does it: toward its target F at 20
// degrees a second, onto F within a degree, and not at all while the weapon is in scope view.
class AimingCameraStandIn : public tf::Component {
    TF_COMPONENT(AimingCameraStandIn, tf::Component)
public:
    float F = 60;
    void update() override {
        if (genericShooter::scope_view()) return;
        float& fov = get_component<tf::Camera>()->field_of_view;
        const float step = 20 * tf::game_time().delta_time();
        if (fov > F + 1)
            fov -= step;
        else if (fov < F - 1)
            fov += step;
        else
            fov = F;
    }
};

TF_REGISTER(AimingCameraStandIn) {}

} // namespace

namespace tf::test {

class WeaponTest : public HuntTest {
protected:
    void SetUp() override {
        build(2, 0, true);
        run_for(kReadyClip + 0.1); // the ready clip blocks the trigger
    }
    /// Holds the HUD's fire button for `seconds`, returning the frames (counted from the press) in
    /// which a round left the magazine.
    std::vector<int> hold_fire(double seconds) {
        std::vector<int> shot_frames;
        weapon->CheckFire(true);
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int f = 0; f < frames; ++f) {
            const int before = weapon->currentammo;
            step();
            if (weapon->currentammo < before) shot_frames.push_back(f);
        }
        weapon->CheckFire(false);
        return shot_frames;
    }
    Camera& main_camera() { return *camera; }
};

TEST_F(WeaponTest, OneShotRunsTheWholeRoad) {
    aim_at(*head[0]);
    weapon->CheckFire(true);
    step();
    weapon->CheckFire(false);
    EXPECT_EQ(weapon->currentammo, 19);
    EXPECT_LE(rex[0]->mf_Health, 0) << "the ray got the shot: a head shot kills";
    EXPECT_FALSE(weapon->Is_ReadyShoot);
    EXPECT_TRUE(weapon->muzzle->get_component<ParticleSystem>()->is_playing());
    EXPECT_EQ(shells, 0) << "the shell waits for its delay";
    run_for(0.12);
    EXPECT_EQ(shells, 1);
    run_for(0.2);
    EXPECT_TRUE(weapon->Is_ReadyShoot) << "OnShoot after the fire interval";
}

// Update runs before the delayed calls, so OnShoot lands in the delayed-call phase of the first
// frame at or past the interval, and the next frame's update fires: ceil(interval / dt) + 1 frames.
TEST_F(WeaponTest, HeldTriggerFiresAtTheIntervalAtAnyStep) {
    for (double step_size : {1.0 / 60, 1.0 / 50, 1.0 / 30, 1.0 / 20}) {
        SCOPED_TRACE(step_size);
        dt = step_size;
        weapon->currentammo = 20;
        run_for(0.5); // interval and clip of any earlier shot long over
        const std::vector<int> shots = hold_fire(2.0);
        const int gap = static_cast<int>(std::ceil(weapon->DelayForShoot / dt)) + 1;
        ASSERT_GE(shots.size(), 3u);
        EXPECT_EQ(shots.front(), 0) << "the press fires in its own frame";
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_EQ(shots[i] - shots[i - 1], gap) << "shot " << i;
    }
}

TEST_F(WeaponTest, SmallReserveBecomesTheMagazineSize) {
    weapon->currentammo = 1;
    weapon->ammo = 5;
    weapon->ammoToReload = 20;
    hold_fire(0.05);
    EXPECT_FALSE(weapon->Is_Fire) << "the last round lets go of the trigger";
    run_for(kFireClip + 0.05); // the reload starts once the fire clip has ended
    EXPECT_TRUE(weapon->isreloading);
    EXPECT_FALSE(weapon->canaim);
    EXPECT_EQ(weapon->currentammo, 5);
    EXPECT_EQ(weapon->ammo, 0);
    EXPECT_EQ(weapon->ammoToReload, 5);
    run_for(kReloadClip);
    EXPECT_FALSE(weapon->isreloading);
    EXPECT_TRUE(weapon->canaim);

    hold_fire(3.0); // five shots empty it; with no reserve nothing reloads
    EXPECT_EQ(weapon->currentammo, 0);
    EXPECT_EQ(weapon->ammo, 0);
    EXPECT_EQ(weapon->ammoToReload, 5);
    EXPECT_FALSE(weapon->isreloading);
}

TEST_F(WeaponTest, FireDuringAReloadIsIgnoredAndNotRemembered) {
    weapon->currentammo = 1;
    weapon->ammo = 40;
    hold_fire(0.05);
    run_for(kFireClip + 0.05);
    ASSERT_TRUE(weapon->isreloading);
    ASSERT_EQ(weapon->currentammo, 20);

    weapon->CheckFire(true);
    EXPECT_FALSE(weapon->Is_Fire);
    input().synthetic().tap_key("f");
    step(2);
    EXPECT_EQ(weapon->currentammo, 20);
    run_for(kReloadClip);
    ASSERT_FALSE(weapon->isreloading);
    step(5);
    EXPECT_EQ(weapon->currentammo, 20) << "the press during the reload does not fire afterwards";
}

// Deliberately unlike the old behaviour, where the button still fired and counted below zero.
TEST_F(WeaponTest, EmptyMagazineWithoutReserveNeverFires) {
    struct Case {
        const char* how;
        bool key;
    };
    for (const Case& c : {Case{"fire button", false}, Case{"key F", true}}) {
        SCOPED_TRACE(c.how);
        weapon->currentammo = 0;
        weapon->ammo = 0;
        step();
        aim_at(*head[0]);
        const float health = rex[0]->mf_Health;
        for (int press = 0; press < 3; ++press) {
            if (c.key) {
                input().synthetic().tap_key("f");
                step(2);
            } else {
                hold_fire(0.1);
            }
            run_for(0.4);
        }
        EXPECT_EQ(weapon->currentammo, 0);
        EXPECT_EQ(weapon->ammo, 0);
        EXPECT_EQ(weapon->ammoToReload, 20);
        EXPECT_EQ(rex[0]->mf_Health, health) << "no ray left the gun";
    }
}

TEST_F(WeaponTest, SliderSwitchesHipAndScopeAfterALag) {
    auto mesh = [&] { return gun_mesh->get_component<MeshRenderer>()->enabled(); };
    auto arms = [&] { return hands->get_component<SkinnedMeshRenderer>()->enabled(); };
    step(5);
    EXPECT_TRUE(mesh());
    EXPECT_TRUE(arms());
    EXPECT_FALSE(scope->active_self());
    EXPECT_FLOAT_EQ(weapon->inaccuracy, weapon->spreadNormal);

    zoom->set_value(1); // "top" is any value of 1 or more
    step();
    EXPECT_TRUE(weapon->Is_ZoomMode);
    EXPECT_TRUE(genericShooter::scope_view());
    EXPECT_FLOAT_EQ(weapon->inaccuracy, weapon->spreadAim);
    EXPECT_TRUE(mesh()) << "the switch trails the slider by 0.05 s";
    run_for(0.07);
    EXPECT_FALSE(mesh());
    EXPECT_FALSE(arms());
    EXPECT_TRUE(scope->active_self());
    EXPECT_TRUE(gun_mesh->active_self()) << "renderers are switched, objects stay active";
    EXPECT_TRUE(hands->active_self());

    zoom->set_value(0.5f);
    step();
    EXPECT_FALSE(weapon->Is_ZoomMode);
    run_for(0.07);
    EXPECT_TRUE(mesh());
    EXPECT_TRUE(arms());
    EXPECT_FALSE(scope->active_self());
}

TEST_F(WeaponTest, NoSliderReadsAsHipView) {
    zoom_slider->MySlider = nullptr;
    step(3);
    EXPECT_FLOAT_EQ(genericShooter::slider_value(), 0);
    EXPECT_FALSE(weapon->Is_ZoomMode);
    EXPECT_FALSE(genericShooter::scope_view());
}

// The stand-in sits on the camera, above the weapon, so it updates first: the result must not
// depend on that.
class FieldOfViewTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        aiming = camera->game_object().add_component<AimingCameraStandIn>();
        camera->field_of_view = 60;
        step();
    }
    AimingCameraStandIn* aiming = nullptr;
};

TEST_F(FieldOfViewTest, HipViewToggleZoomSettlesOnItsTarget) {
    aiming->F = 18; // the toggle with a zoomed view of 30 and a slider amount of 12
    run_for(1.0);
    EXPECT_NEAR(main_camera().field_of_view, 60 - 20 * 1.0, 0.5)
        << "20 degrees a second, nothing pulling back";
    run_for(2.0);
    EXPECT_FLOAT_EQ(main_camera().field_of_view, 18);
    EXPECT_NEAR(weapon_camera->field_of_view, weapon->weaponnormalFOV, 0.05)
        << "the hip pull moves the gun camera";
}

TEST_F(FieldOfViewTest, ScopeViewFollowsTheSliderToTen) {
    weapon->ZoomMiltiplier = 5;
    zoom->set_value(7);
    zoom_slider->SliderState(true);
    EXPECT_TRUE(zoom_slider->Is_AtSlider);
    zoom_slider->SliderState(false);
    EXPECT_FALSE(zoom_slider->Is_AtSlider);
    EXPECT_FLOAT_EQ(weapon->aimFOV, 10);
    run_for(5.0);
    EXPECT_NEAR(main_camera().field_of_view, 10, 0.01) << "the aiming camera's 60 does not pull against it";
    EXPECT_NEAR(weapon_camera->field_of_view, weapon->weaponaimFOV, 0.01);
}

TEST_F(FieldOfViewTest, HandOversBetweenTheTwoOwners) {
    weapon->ZoomMiltiplier = 5;
    zoom->set_value(7);
    zoom_slider->SliderState(false);
    run_for(5.0);
    ASSERT_NEAR(main_camera().field_of_view, 10, 0.01);

    // Scope to hip: the aiming camera takes the view from where it is, at its own rate.
    zoom->set_value(0);
    run_for(1.0);
    EXPECT_NEAR(main_camera().field_of_view, 10 + 20 * 1.0, 0.5);
    run_for(2.0);
    EXPECT_FLOAT_EQ(main_camera().field_of_view, 60);

    // Hip to scope: the weapon takes it to aimFOV, whatever the aiming camera's target.
    zoom->set_value(2);
    zoom_slider->SliderState(false); // 45 - 2 x 5
    run_for(5.0);
    EXPECT_NEAR(main_camera().field_of_view, 35, 0.01);
    EXPECT_FLOAT_EQ(aiming->F, 60);
}

TEST_F(FieldOfViewTest, AReloadHandsTheViewBackToTheAimingCamera) {
    zoom->set_value(10);
    run_for(3.0);
    weapon->currentammo = 1;
    hold_fire(0.05);
    run_for(kFireClip + 0.05);
    ASSERT_TRUE(weapon->isreloading);
    EXPECT_FALSE(genericShooter::scope_view()) << "no aiming while reloading";
    const float at = main_camera().field_of_view;
    run_for(0.5);
    EXPECT_NEAR(main_camera().field_of_view, at + 20 * 0.5, 0.5);
}

} // namespace tf::test

namespace tf::test {

TEST_F(WeaponTest, OnlyTheChosenRigSpeaksForTheWeapon) {
    ASSERT_EQ(genericShooter::myScript.get(), weapon);
    auto* stray = GameObject::create("Gun_2_Weapon").add_component<genericShooter>();
    step();
    EXPECT_EQ(genericShooter::myScript.get(), weapon) << "a rig left active by mistake keeps quiet";
    EXPECT_NE(stray, nullptr);
}

} // namespace tf::test

namespace tf::test {

TEST_F(WeaponTest, PausedGameHoldsTheViewUntilItResumes) {
    game_time().set_time_scale(0);
    zoom->set_value(5);
    step(30);
    EXPECT_FALSE(scope->active_self());
    EXPECT_FLOAT_EQ(camera->field_of_view, 60) << "nothing eases while paused";
    game_time().set_time_scale(1);
    run_for(0.07);
    EXPECT_TRUE(scope->active_self());
    EXPECT_LT(camera->field_of_view, 60);
}

} // namespace tf::test
