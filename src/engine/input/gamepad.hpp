#pragma once
// Gamepad: the first connected game controller, as buttons and axes in a fixed layout.
//
//   GamepadButton   A, B, X, Y (the bottom, right, left and top face buttons), Back, Guide, Start,
//                   the stick presses, the shoulders and the four d-pad directions
//   GamepadAxis     the sticks (-1 .. 1, x right, y down as the hardware reports it) and the
//                   triggers (0 released .. 1 fully pulled)
//   GamepadState    what Input keeps per frame: connected, the axis values, and per button held /
//                   gone down this frame / released this frame
//
// The order of both enums is the common game-controller layout, so a backend maps its numbers 1:1.

namespace tf {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int gamepad_button_count = 15;

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int gamepad_axis_count = 6;

struct GamepadState {
    bool connected = false;
    float axes[gamepad_axis_count] = {};
    bool held[gamepad_button_count] = {};
    bool down[gamepad_button_count] = {};
    bool up[gamepad_button_count] = {};

    float axis(GamepadAxis a) const { return axes[static_cast<int>(a)]; }
    bool button(GamepadButton b) const { return held[static_cast<int>(b)]; }
    bool button_down(GamepadButton b) const { return down[static_cast<int>(b)]; }
    bool button_up(GamepadButton b) const { return up[static_cast<int>(b)]; }
};

} // namespace tf
