#pragma once
// DesktopControls: the hunt with a mouse, a keyboard and a gamepad, on top of the touch HUD. It sits
// on the HUD canvas and presses the HUD's own controls, so the hunt's rules stay where they are.
//
//   hunting          the game manager's state is InGame and the time runs: the pointer is captured
//                    (cursor locked and hidden); otherwise it is let go
//   look             captured mouse movement, and the right stick at 900 pixels a second, turn the
//                    active aiming camera through its swipe (swipe_by), times the look sensitivity,
//                    or the zoomed one while the scope or the camera's zoom is on; invert Y flips
//                    the vertical part (settings: DesktopSettings)
//   fire             the fire binding (left button) or the right trigger past half: the fire
//                    button's press and release (PlayAreaManager.Btn_FireClick true / false);
//                    leaving the hunt with it held releases it
//   zoom             the zoom binding (right button) or the left trigger past half: ZoomClick; the
//                    wheel steps the zoom slider by one a notch (up zooms in)
//   reload           the reload binding (R): the weapon reloads when it is not already, its
//                    magazine is not full and it has rounds in reserve
//   pause            the pause binding (Esc) or Start: Btn_PauseClick; while paused the same keys
//                    resume (UI_Handler.Btn_ResumeClick)
//   targets          the targets binding (Tab) or Y: Btn_TargetClick
//   focus            the window losing focus during the hunt pauses it
//   menu keys        while hunting, the UI's keyboard / gamepad navigation is off (the arrow
//                    keys, Enter and the d-pad are the game's); paused or done, it is on
//
// Mobile platforms (touch input mode) leave everything to the touch HUD.

#include "engine/scene/component.hpp"

class AimingCamera;
class PlayAreaManager;

class DesktopControls : public tf::Component {
    TF_COMPONENT(DesktopControls, tf::Component)
public:
    static constexpr float kStickPixelsPerSecond = 900;
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerPressed = 0.5f;

    void start() override;
    void update() override;
    void on_disable() override;

    tf::Ref<PlayAreaManager> Manager;
    bool fire_held = false;
    bool right_trigger_held = false;
    bool left_trigger_held = false;
    bool had_focus = true;

private:
    bool hunting() const;
    void capture(bool on);
    void look(AimingCamera& cam, float dt);
    void release_fire();
};
