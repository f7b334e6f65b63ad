// The hunt with a mouse, keys and a gamepad: captured mouse movement and the right stick look
// through the aiming camera's swipe (gain 180 / 90 degrees per screen size x F / 40, limits
// shifted by F / 20), the buttons press the HUD's controls, and the settings change the look.
#include <cmath>

#include "aiming/camera_controlles_assaults.hpp"
#include "engine/input/cursor.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "hunt/desktop_controls.hpp"
#include "hunt/hunt_fixture.hpp"
#include "state/desktop_settings.hpp"
#include "state/game_var.hpp"

namespace tf::test {
namespace {

// Puts DesktopControls and the aiming camera on top of the hunt scene, so a test feeds synthetic
// input, steps a frame and reads the result from the camera, the weapon or the HUD manager.
class DesktopControlsTest : public HuntTest {
protected:
    // The constructor runs before SetUp(), so the mouse mode is already set when build() creates
    // the scene.
    DesktopControlsTest() { GameVar::GameControlles = GameVar::MouseAxes; }
    // The control mode and the pointer state are global and outlive the fixture. Without this
    // reset the next test would start with a locked, hidden pointer.
    ~DesktopControlsTest() override {
        GameVar::GameControlles = 0;
        cursor::set_lock_state(CursorLockMode::None);
        cursor::set_visible(true);
    }
    void SetUp() override {
        // Has to be set before build(), which reads it to decide whether to create the HUD manager
        // and the panels. Otherwise hud_manager would not be there to hand to the controls below.
        with_panels = true;
        build(2, 0, true);
        aim = camera->game_object().add_component<CameraControllesAssaults>();
        // With F = 60 the shift is 60 / 20 = 3, so the limit that holds in the look test is 63,
        // not 60.
        aim->_minXAngle = aim->_minYAngle = -60;
        aim->_maxXAngle = aim->_maxYAngle = 60;
        controls = GameObject::create("DesktopControls").add_component<DesktopControls>();
        controls->Manager = hud_manager;
        // The ready clip blocks the trigger, so a test that shoots must start after it has ended.
        run_for(kReadyClip + 0.1);
    }
    /// Degrees a horizontal drag of `px` turns at the rest field of view (F = 60) on 1280 x 720.
    static float yaw_of(float px) { return px * 180 / 1280 * (60.0f / 40); }
    // Both helpers scale with F / 40 = 1.5 at rest: 100 px across turn 100 x 180 / 1280 x 1.5 =
    // 21.09 degrees, and 40 px up turn 40 x 90 / 720 x 1.5 = 7.5.
    static float pitch_of(float px) { return px * 90 / 720 * (60.0f / 40); }

    CameraControllesAssaults* aim = nullptr;
    DesktopControls* controls = nullptr;
};

TEST_F(DesktopControlsTest, CapturedMouseLooksThroughTheSwipeWithTheSettings) {
    EXPECT_EQ(cursor::lock_state(), CursorLockMode::Locked) << "the hunt holds the pointer";
    EXPECT_FALSE(cursor::visible());
    // The start angles are kept because the checks below compare the sum of the movements, not
    // each one alone.
    const float x0 = aim->rotationX, y0 = aim->rotationY;
    input().synthetic().move_captured({100, 40});
    step();
    EXPECT_NEAR(aim->rotationX - x0, yaw_of(100), 1e-3f);
    EXPECT_NEAR(aim->rotationY - y0, pitch_of(40), 1e-3f);

    // Half sensitivity makes 100 px count as 50, and inversion flips the sign of the vertical part
    // alone. The sums become 21.09 + 10.55 = 31.64 across and 7.5 - 3.75 = 3.75 up, still inside
    // the limits.
    DesktopSettings::set_look_sensitivity(0.5f);
    DesktopSettings::set_invert_y(true);
    input().synthetic().move_captured({100, 40});
    step();
    EXPECT_NEAR(aim->rotationX - x0, yaw_of(100) + yaw_of(50), 1e-3f);
    EXPECT_NEAR(aim->rotationY - y0, pitch_of(40) - pitch_of(20), 1e-3f) << "inverted: up looks down";

    // Far past the limit: the swipe's limit (60 + F / 20) holds, and coming back moves at once.
    input().synthetic().move_captured({5000, 0});
    step();
    EXPECT_NEAR(aim->rotationX, 63, 1e-3f);
    // At half sensitivity this is 50 px, or 10.55 degrees back from 63 to 52.45. If the overshoot
    // were stored, the angle would stay at 63 here.
    input().synthetic().move_captured({-100, 0});
    step();
    EXPECT_NEAR(aim->rotationX, 63 - yaw_of(50), 1e-3f);
}

TEST_F(DesktopControlsTest, ZoomedLookUsesItsOwnSensitivity) {
    // The two sensitivities lie a factor of eight apart, so using the wrong one cannot pass within
    // the tolerance.
    DesktopSettings::set_look_sensitivity(2);
    DesktopSettings::set_zoomed_sensitivity(0.25f);
    input().synthetic().mouse_button_down(1); // the zoom binding: the camera's zoom toggle
    step();
    input().synthetic().mouse_button_up(1);
    step();
    aim->ZoomCamera(); // the camera's own zoom on: F = _targetZoomVal (0 here) - strip
    ASSERT_TRUE(aim->zoomMode);
    // Read after the zoom is on, because the gain depends on the current F. The 80 px count as 80
    // x 0.25 = 20.
    const float f = CameraControllesAssaults::_targetFieldOfView;
    const float x0 = aim->rotationX;
    input().synthetic().move_captured({80, 0});
    step();
    EXPECT_NEAR(aim->rotationX - x0, 80 * 0.25f * 180 / 1280 * (f / 40), 1e-3f);
}

TEST_F(DesktopControlsTest, ButtonsPressTheHudControls) {
    const int full = weapon->currentammo;
    input().synthetic().mouse_button_down(0);
    step(2);
    EXPECT_TRUE(controls->fire_held);
    EXPECT_EQ(weapon->currentammo, full - 1);
    input().synthetic().mouse_button_up(0);
    step();
    EXPECT_FALSE(controls->fire_held);
    // One second is more than three fire intervals of 0.27 s, so a trigger that stayed down would
    // show in the magazine.
    run_for(1);
    EXPECT_EQ(weapon->currentammo, full - 1) << "released: no more shots";

    // The value before the press is what counts: the button toggles the scope, so the check is for
    // a change and not for a fixed state.
    const bool scope = hud_manager->Is_ScopeActive;
    input().synthetic().mouse_button_down(1);
    step();
    EXPECT_NE(hud_manager->Is_ScopeActive, scope);
    input().synthetic().mouse_button_up(1);

    const float zoom_before = zoom->value();
    input().synthetic().scroll({0, 1});
    step();
    EXPECT_FLOAT_EQ(zoom->value(), zoom_before + 1) << "a wheel notch moves the slider one step";

    input().synthetic().tap_key("r");
    step(2);
    EXPECT_TRUE(weapon->isreloading) << "one round short: R reloads";

    // build_panels() does not set this object, so the test supplies one before Tab opens the
    // target sheet.
    hud_manager->Obj_ShowTargets = &GameObject::create("Obj_ShowTargets", &hud->transform());
    const bool sheet = hud_manager->Is_Show;
    input().synthetic().tap_key("tab");
    step(2);
    EXPECT_NE(hud_manager->Is_Show, sheet);
}

TEST_F(DesktopControlsTest, ReloadWaitsForAMissingRound) {
    // The refusal below means something only if the magazine really starts full.
    ASSERT_EQ(weapon->currentammo, weapon->ammoToReload);
    input().synthetic().tap_key("r");
    step(2);
    EXPECT_FALSE(weapon->isreloading) << "a full magazine does not reload";
}

TEST_F(DesktopControlsTest, EscapePausesAndResumesAndLetsThePointerGo) {
    // The trigger is held when the pause comes, so there is something for the pause to let go of.
    input().synthetic().mouse_button_down(0);
    step();
    input().synthetic().tap_key("escape");
    step(2);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::Level_Pause);
    EXPECT_EQ(game_time().time_scale(), 0);
    EXPECT_FALSE(controls->fire_held) << "pausing lets go of the trigger";
    EXPECT_EQ(cursor::lock_state(), CursorLockMode::None);
    // Released while still paused, so that no held button is carried into the resumed hunt.
    input().synthetic().mouse_button_up(0);
    input().synthetic().tap_key("escape");
    step(3);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::InGame);
    EXPECT_EQ(cursor::lock_state(), CursorLockMode::Locked);
}

TEST_F(DesktopControlsTest, LosingFocusPauses) {
    engine->app().set_focus(false);
    step();
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::Level_Pause);
}

TEST_F(DesktopControlsTest, ReboundFireMovesToTheNewKey) {
    ASSERT_TRUE(DesktopSettings::set_binding(HuntAction::Fire, "space"));
    const int full = weapon->currentammo;
    // The old button goes first, while the magazine is full: a shot from it would show here and
    // not be mistaken for the new key's shot.
    input().synthetic().mouse_button_down(0);
    step();
    input().synthetic().mouse_button_up(0);
    step();
    EXPECT_EQ(weapon->currentammo, full) << "the left button no longer fires";
    input().synthetic().tap_key("space");
    step(2);
    EXPECT_EQ(weapon->currentammo, full - 1);
}

TEST_F(DesktopControlsTest, GamepadLooksFiresZoomsAndPauses) {
    auto& s = input().synthetic();
    s.gamepad_connect();
    s.gamepad_axis(GamepadAxis::RightX, 0.5f);
    s.gamepad_axis(GamepadAxis::RightY, 0.1f); // inside the dead zone
    const float x0 = aim->rotationX, y0 = aim->rotationY;
    step(10);
    // The travel beyond the 0.15 dead zone is stretched back to the full range: (0.5 - 0.15) /
    // 0.85 = 0.41 of full speed, summed over ten frames.
    const float px = DesktopControls::kStickPixelsPerSecond * (0.5f - 0.15f) / 0.85f * 10 * float(dt);
    EXPECT_NEAR(aim->rotationX - x0, yaw_of(px), 0.01f);
    // An exact match, since 0.1 lies below the dead zone and must add nothing at all, not just a
    // little.
    EXPECT_FLOAT_EQ(aim->rotationY, y0);
    s.gamepad_axis(GamepadAxis::RightX, 0);

    const int full = weapon->currentammo;
    // 0.9 has to count as pulled and 0.2, further down, as released; the test does not pin the
    // threshold between them.
    s.gamepad_axis(GamepadAxis::RightTrigger, 0.9f);
    step(2);
    EXPECT_EQ(weapon->currentammo, full - 1);
    s.gamepad_axis(GamepadAxis::RightTrigger, 0.2f);
    step();
    EXPECT_FALSE(controls->fire_held);

    const bool scope = hud_manager->Is_ScopeActive;
    s.gamepad_axis(GamepadAxis::LeftTrigger, 1);
    step(5);
    EXPECT_NE(hud_manager->Is_ScopeActive, scope) << "one toggle per pull, not per frame";

    s.gamepad_press(GamepadButton::Start);
    step(2);
    EXPECT_EQ(manager->m_CurrentGameState, GameManager::GameState::Level_Pause);
}

} // namespace
} // namespace tf::test
