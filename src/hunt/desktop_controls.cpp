/*
 * Turns keyboard, mouse and gamepad input into calls on the HUD manager, the zoom slider, the
 * weapon and the active aiming camera. update() first settles whether the hunt is running; if not,
 * it lets go of fire and cursor and listens only for resume, otherwise it handles pause, look,
 * fire, zoom, reload and targets in that order. The held flags carry fire and trigger state
 * between frames, so a held control acts once. on_disable() undoes what update() left switched on,
 * such as held fire, the captured cursor and the camera's swipe mode.
 */
#include "hunt/desktop_controls.hpp"

#include <cmath>

#include "aiming/aiming_camera.hpp"
#include "aiming/camera_controller.hpp"
#include "aiming/camera_controlles_assaults.hpp"
#include "aiming/zoom_slider.hpp"
#include "engine/input/cursor.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/slider.hpp"
#include "hunt/game_manager.hpp"
#include "hunt/generic_shooter.hpp"
#include "hunt/play_area_manager.hpp"
#include "hunt/ui_handler.hpp"
#include "state/desktop_settings.hpp"
#include "state/game_var.hpp"

namespace {

/// The aiming camera that is looking now: the chosen rig's, enabled and active.
AimingCamera* active_camera() {
    AimingCamera* found[] = {CameraController::myScript.get(), CameraControllesAssaults::myScript.get()};
    for (AimingCamera* c : found)
        if (c && c->is_active_and_enabled()) return c;
    return nullptr;
}

float dead_zone(float v) {
    // Example: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and full deflection still gives 1;
    // copysign restores the direction.
    const float a = std::fabs(v);
    if (a < DesktopControls::kStickDeadZone) return 0;
    // Rescaled so the stick's response starts at 0 just past the dead zone.
    return std::copysign((a - DesktopControls::kStickDeadZone) / (1 - DesktopControls::kStickDeadZone), v);
}

/// A trigger crossing the pressed threshold: +1 pressed now, -1 let go now, 0 no change.
int trigger_edge(float value, bool& held) {
    // The call stores the new state in held, so it must be made once per frame and trigger: a
    // second call would see no change.
    const bool now = value >= DesktopControls::kTriggerPressed;
    if (now == held) return 0;
    held = now;
    return now ? 1 : -1;
}

} // namespace

void DesktopControls::start() {
    if (!Manager) Manager = get_component<PlayAreaManager>();
    // Seeded with the real state so that starting without focus does not count as losing it.
    had_focus = game_object().engine().app().has_focus();
}

bool DesktopControls::hunting() const {
    GameManager* gm = GameManager::myScript.get();
    // The Manager test also lets update() use Manager without a null check after this has returned
    // true.
    return gm && gm->m_CurrentGameState == GameManager::GameState::InGame &&
           tf::game_time().time_scale() != 0 && Manager && Manager->is_active_and_enabled();
}

void DesktopControls::capture(bool on) {
    const auto want = on ? tf::CursorLockMode::Locked : tf::CursorLockMode::None;
    if (tf::cursor::lock_state() != want) tf::cursor::set_lock_state(want);
    tf::cursor::set_visible(!on);
}

void DesktopControls::release_fire() {
    // update() calls this every frame outside the hunt; the guard keeps it to one release for each
    // press sent.
    if (!fire_held) return;
    fire_held = false;
    if (Manager) Manager->Btn_FireClick(false);
}

void DesktopControls::on_disable() {
    tf::event_system(game_object().engine()).set_navigation_enabled(true);
    release_fire();
    capture(false);
    if (AimingCamera* cam = active_camera()) cam->look_by_swipe = false;
}

void DesktopControls::look(AimingCamera& cam, float dt) {
    tf::Input& in = tf::input();
    const tf::GamepadState& pad = in.gamepad();
    // Mouse motion is already a distance for the frame, while the stick is a speed and needs dt:
    // full deflection over 1/60 s adds 15 pixels.
    tf::Vector2 drag = in.pointer_motion();
    if (pad.connected) {
        const float x = dead_zone(pad.axis(tf::GamepadAxis::RightX));
        // The stick reports down as positive; a swipe counts up as positive.
        const float y = -dead_zone(pad.axis(tf::GamepadAxis::RightY));
        drag = drag + tf::Vector2{x, y} * (kStickPixelsPerSecond * dt);
    }
    if (drag.x == 0 && drag.y == 0) return;
    const bool zoomed = cam.zoomMode || genericShooter::scope_view();
    const float gain = zoomed ? DesktopSettings::zoomed_sensitivity() : DesktopSettings::look_sensitivity();
    drag = drag * gain;
    if (DesktopSettings::invert_y()) drag.y = -drag.y;
    cam.swipe_by(drag);
}

void DesktopControls::update() {
    tf::Engine& engine = game_object().engine();
    if (engine.app().is_android() || GameVar::GameControlles == GameVar::TouchSwipes) return;
    tf::Input& in = tf::input();
    const tf::GamepadState& pad = in.gamepad();
    auto pressed = [&](HuntAction a) { return in.get_key_down(DesktopSettings::binding(a)); };
    auto released = [&](HuntAction a) { return in.get_key_up(DesktopSettings::binding(a)); };

    const bool focus = engine.app().has_focus();
    const bool lost_focus = had_focus && !focus;
    had_focus = focus;

    GameManager* gm = GameManager::myScript.get();
    // Arrow keys, Enter and the d-pad move the menu focus only while the hunt lets go of them.
    tf::event_system(engine).set_navigation_enabled(!hunting());
    if (!hunting()) {
        release_fire();
        capture(false);
        // Tracking the triggers while paused keeps one that is held through the resume from firing
        // or zooming on the first hunting frame.
        right_trigger_held = pad.axis(tf::GamepadAxis::RightTrigger) >= kTriggerPressed;
        left_trigger_held = pad.axis(tf::GamepadAxis::LeftTrigger) >= kTriggerPressed;
        const bool resume = pressed(HuntAction::Pause) || pad.button_down(tf::GamepadButton::Start);
        if (resume && gm && gm->m_CurrentGameState == GameManager::GameState::Level_Pause)
            if (UI_Handler* ui = UI_Handler::_instance.get()) ui->Btn_ResumeClick();
        // Leaving here also keeps the key press that resumed from pausing again further down.
        return;
    }
    if (lost_focus || pressed(HuntAction::Pause) || pad.button_down(tf::GamepadButton::Start)) {
        release_fire();
        Manager->Btn_PauseClick();
        if (!hunting()) {
            capture(false);
            return;
        }
    }
    capture(true);

    AimingCamera* cam = active_camera();
    if (cam) {
        cam->look_by_swipe = true;
        // Unscaled time keeps the stick's turning rate the same when the game runs in slow motion.
        look(*cam, tf::game_time().unscaled_delta_time());
    }

    const int fire_edge = trigger_edge(pad.axis(tf::GamepadAxis::RightTrigger), right_trigger_held);
    if (!fire_held && (pressed(HuntAction::Fire) || fire_edge > 0)) {
        fire_held = true;
        Manager->Btn_FireClick(true);
    } else if (fire_held && (released(HuntAction::Fire) || fire_edge < 0)) {
        // Fire ends only when both sources are up: with the key and the trigger held, letting go
        // of the trigger leaves the fire button pressed. right_trigger_held is already this
        // frame's, since trigger_edge() ran above.
        const bool other_still_held =
            fire_edge < 0 ? in.get_key(DesktopSettings::binding(HuntAction::Fire)) : right_trigger_held;
        if (!other_still_held) release_fire();
    }

    const int zoom_edge = trigger_edge(pad.axis(tf::GamepadAxis::LeftTrigger), left_trigger_held);
    if (pressed(HuntAction::Zoom) || zoom_edge > 0) Manager->ZoomClick();
    const float notches = in.mouse_scroll_delta().y;
    if (notches != 0)
        if (ZoomSlider* zs = ZoomSlider::myScript.get())
            if (tf::Slider* s = zs->MySlider.get()) {
                // Rounded up, so a fractional wheel report still moves a whole step: 0.25 gives 1,
                // -1.5 gives -2.
                s->set_value(s->value() + (notches > 0 ? 1.0f : -1.0f) * std::ceil(std::fabs(notches)));
                zs->SliderState(false); // the scope's field of view follows the new value
            }

    if (pressed(HuntAction::Reload))
        if (genericShooter* w = genericShooter::myScript.get())
            if (!w->isreloading && w->ammo > 0 && w->currentammo < w->ammoToReload) w->reload();

    if (pressed(HuntAction::Targets) || pad.button_down(tf::GamepadButton::Y)) Manager->Btn_TargetClick();
}

TF_REGISTER(DesktopControls) {
    r.field("Manager", &DesktopControls::Manager);
    r.field("fire_held", &DesktopControls::fire_held);
    r.field("right_trigger_held", &DesktopControls::right_trigger_held);
    r.field("left_trigger_held", &DesktopControls::left_trigger_held);
    r.field("had_focus", &DesktopControls::had_focus);
}
