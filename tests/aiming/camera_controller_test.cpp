// The aiming cameras: swipe gain and limits against the zoom, the field-of-view move and its owner,
// the zoom toggle, pausing, a second finger, mouse accumulators, and aim_at for the automation.
#include "aiming/camera_controller.hpp"

#include <cmath>

#include "aiming/camera_controlles_assaults.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "state/game_var.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

constexpr float kMidY = 360;

template <class Aim> class AimingTest : public EngineTest {
protected:
    AimingTest() {
        GameVar::GameControlles = GameVar::TouchSwipes;
        auto& go = tf::GameObject::create("Main Camera");
        go.set_tag("MainCamera");
        camera = go.add_component<tf::Camera>();
        aim = go.add_component<Aim>();
        aim->_minXAngle = -1000;
        aim->_maxXAngle = 1000;
        aim->_minYAngle = -1000;
        aim->_maxYAngle = 1000;
        step();
    }
    ~AimingTest() override { GameVar::GameControlles = 0; }

    tf::SyntheticInput& fingers() { return tf::input().synthetic(); }
    /// A one-finger swipe from x0 to x1 at mid height.
    void swipe(float x0, float x1) {
        fingers().touch_begin(0, {x0, kMidY});
        step();
        fingers().touch_move(0, {x1, kMidY});
        step();
        fingers().touch_end(0);
        step();
    }

    tf::Camera* camera = nullptr;
    Aim* aim = nullptr;
};

using SniperTest = AimingTest<CameraController>;
using AssaultTest = AimingTest<CameraControllesAssaults>;

// A full-width swipe turns 180 x F / 40 degrees: half the 1280-pixel screen is 135 at F = 60 and
// 22.5 at F = 10 (F is the target, whatever the view is now).
TEST_F(SniperTest, HalfWidthSwipeTurnsByTheTargetFieldOfView) {
    struct Case {
        int target_fov;
        float expected;
    };
    for (Case c : {Case{60, 135}, Case{10, 22.5f}}) {
        aim->rotationX = 0;
        aim->_targetZoomVal = c.target_fov;
        aim->ExtraZoom(); // no zoom strip: F := _targetZoomVal
        swipe(100, 740);
        EXPECT_NEAR(aim->rotationX, c.expected, 1e-3f) << "F = " << c.target_fov;
    }
}

TEST_F(SniperTest, YawLimitsShiftWithTheZoom) {
    aim->_minXAngle = -30;
    aim->_maxXAngle = 30;
    swipe(0, 1280);
    EXPECT_FLOAT_EQ(aim->rotationX, 33);
    swipe(1280, 0);
    EXPECT_FLOAT_EQ(aim->rotationX, -27);
}

TEST_F(SniperTest, DraggingUpLooksUpAndTheViewFollowsSmoothly) {
    fingers().touch_begin(0, {640, 0});
    step();
    fingers().touch_move(0, {640, 360}); // half the height: 45 x 60 / 40
    step();
    EXPECT_NEAR(aim->rotationY, 67.5f, 1e-3f);
    run_for(5);
    EXPECT_NEAR(aim->FinalRotWithLerp.y, 67.5f, 0.01f);
    // The pitch value goes up, so the camera's forward axis points up.
    EXPECT_GT(camera->transform().forward().y, 0.9f);
}

TEST_F(SniperTest, ASecondFingerCannotSteer) {
    fingers().touch_begin(0, {100, kMidY});
    step();
    fingers().touch_begin(1, {600, kMidY});
    step();
    fingers().touch_end(0);
    step();
    fingers().touch_move(1, {1200, kMidY}); // now the first touch, but not the anchored finger
    step();
    EXPECT_FLOAT_EQ(aim->rotationX, 0);
}

// 60 -> 18 at 20 degrees a second, the last degree snapped; never past the target.
TEST_F(SniperTest, ZoomToggleMovesTheViewAtTwentyDegreesASecond) {
    aim->_targetZoomVal = 18;
    aim->ZoomCamera();
    EXPECT_TRUE(aim->zoomMode);
    EXPECT_FLOAT_EQ(CameraController::_targetFieldOfView, 18);
    float lowest = 60;
    for (int i = 0; i < 90; ++i) {
        step();
        lowest = std::min(lowest, camera->field_of_view);
    }
    EXPECT_NEAR(camera->field_of_view, 30, 0.05f); // 1.5 s x 20
    run_for(0.7);
    EXPECT_FLOAT_EQ(camera->field_of_view, 18);
    EXPECT_GE(lowest, 18);
    // Toggling off goes to 40, not back to the level's 60.
    aim->ZoomCamera();
    EXPECT_FALSE(aim->zoomMode);
    run_for(2);
    EXPECT_FLOAT_EQ(camera->field_of_view, 40);
}

TEST_F(SniperTest, WithinOneDegreeTheViewJumpsToTheTarget) {
    camera->field_of_view = 59.2f;
    step();
    EXPECT_FLOAT_EQ(camera->field_of_view, 60);
}

// The weapon leaves the scope view at 10 degrees (a slider value of 7 with a multiplier of 5): the
// aiming camera takes the view back from there toward its own target at its own rate.
TEST_F(SniperTest, TakesTheViewBackWhereTheScopeLeftIt) {
    camera->field_of_view = 10;
    for (int i = 0; i < 60; ++i)
        step();
    EXPECT_NEAR(camera->field_of_view, 30, 0.05f);
}

TEST_F(SniperTest, NothingChangesWhilePaused) {
    aim->_targetZoomVal = 20;
    aim->ZoomCamera();
    engine->time().set_time_scale(0);
    fingers().touch_begin(0, {100, kMidY});
    step();
    fingers().touch_move(0, {900, kMidY});
    run_for(1);
    EXPECT_FLOAT_EQ(camera->field_of_view, 60);
    EXPECT_FLOAT_EQ(aim->rotationX, 0);
    engine->time().set_time_scale(1);
}

TEST_F(SniperTest, MouseAccumulatorsRunPastTheLimits) {
    GameVar::GameControlles = GameVar::MouseAxes;
    aim->_minXAngle = -30;
    aim->_maxXAngle = 30;
    fingers().move_mouse({500, kMidY});
    step(); // the first look sets the gain: 60 x 5 / 40 = 7.5 per axis unit
    ASSERT_FLOAT_EQ(aim->sensitivityX, 7.5f);
    fingers().move_mouse({600, kMidY}); // 100 pixels: axis 10, 75 degrees
    step();
    EXPECT_FLOAT_EQ(aim->tempRotationX, 75);
    EXPECT_FLOAT_EQ(aim->rotationX, 30);
    fingers().move_mouse({560, kMidY}); // back 30 degrees: still beyond the limit
    step();
    EXPECT_FLOAT_EQ(aim->tempRotationX, 45);
    EXPECT_FLOAT_EQ(aim->rotationX, 30);
}

// aim_at turns the camera at once, under a turned parent, and the look keeps it there.
TEST_F(SniperTest, AimAtHoldsTheCentreRayOnThePoint) {
    auto& rig = tf::GameObject::create("Player");
    rig.transform().set_rotation(tf::Quaternion::euler(0, 40, 0));
    rig.transform().set_position({5, 1, -3});
    camera->transform().set_parent(&rig.transform(), false);
    const tf::Vector3 point{20, 6, 30};
    aim->aim_at(point);
    auto off_by = [&] {
        const tf::Vector3 want = (point - camera->transform().position()).normalized();
        const float cosine = tf::Vector3::dot(want, camera->transform().forward());
        return std::acos(std::min(1.0f, cosine)) * 180 / 3.14159265f;
    };
    EXPECT_LT(off_by(), 0.05f);
    run_for(3);
    EXPECT_LT(off_by(), 0.05f);
}

TEST_F(AssaultTest, KeepsItsOwnTargetFieldOfView) {
    CameraController::_targetFieldOfView = 25;
    aim->_targetZoomVal = 30;
    aim->ZoomCamera();
    EXPECT_FLOAT_EQ(CameraControllesAssaults::_targetFieldOfView, 30);
    EXPECT_FLOAT_EQ(CameraController::_targetFieldOfView, 25);
    swipe(100, 740); // the same gain as the sniper camera: 135 at F = 30 is 67.5
    EXPECT_NEAR(aim->rotationX, 67.5f, 1e-3f);
}

} // namespace
