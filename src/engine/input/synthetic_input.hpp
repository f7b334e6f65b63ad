#pragma once
// SyntheticInput: the scripted input source (tests, automation scripts, the autoplay bot).
//
//   keys       press_key / release_key / tap_key by name ("space", "escape", "mouse 0", keys.hpp)
//   mouse      move_mouse, mouse_button_down / mouse_button_up, click (move, down, up), scroll
//   touches    touch_begin / touch_move / touch_end / touch_cancel by finger id, tap (begin, end)
//   captured   move_captured: movement of a pointer the window holds (it does not move the mouse)
//   gamepad    gamepad_connect, gamepad_button_down / gamepad_button_up / gamepad_press (down,
//              up), gamepad_axis
//   screen     resize
//
// Positions are pixels with the origin at the bottom left of the screen. Events queue until the
// next frame's input step. A press and its release queued for the same frame are spread over two
// frames by the Input system, so a tap is seen as down in one frame and up in the next.
// Impossible requests (an unknown key, releasing what is not held, moving a finger that is not
// down) are bad data: reported, and nothing is queued.

#include <string_view>
#include <vector>

#include "engine/input/gamepad.hpp"
#include "engine/input/input_source.hpp"

namespace tf {

class SyntheticInput : public InputSource {
public:
    void poll(InputFrame& frame) override;

    /// False (reported) for an unknown name or a key already held.
    bool press_key(std::string_view name);
    /// False (reported) for an unknown name or a key not held.
    bool release_key(std::string_view name);
    /// Press then release.
    bool tap_key(std::string_view name);

    void move_mouse(Vector2 position);
    /// Buttons 0 (left), 1 (right), 2 (middle) .. 6.
    bool mouse_button_down(int button = 0);
    bool mouse_button_up(int button = 0);
    /// Moves there, presses and releases.
    void click(Vector2 position, int button = 0);
    void scroll(Vector2 delta);
    void move_captured(Vector2 delta);

    void gamepad_connect(bool on = true);
    void gamepad_button_down(GamepadButton b);
    void gamepad_button_up(GamepadButton b);
    void gamepad_press(GamepadButton b);
    /// Sticks -1 .. 1, triggers 0 .. 1 (held there until set again).
    void gamepad_axis(GamepadAxis a, float value);

    /// False (reported) for a negative id or a finger already down.
    bool touch_begin(int finger_id, Vector2 position);
    /// False (reported) for a finger that is not down.
    bool touch_move(int finger_id, Vector2 position);
    /// Lifts the finger where it is now, or at `position`.
    bool touch_end(int finger_id);
    bool touch_end(int finger_id, Vector2 position);
    bool touch_cancel(int finger_id);
    /// A finger down and up at one place.
    void tap(Vector2 position, int finger_id = 0);

    void resize(int width, int height);

    /// True when finger `finger_id` is down (as far as the queued events go).
    bool finger_down(int finger_id) const;
    bool key_held(std::string_view name) const;
    /// Where the mouse was last moved to.
    Vector2 mouse_position() const { return mouse_; }

private:
    struct Finger {
        int id;
        Vector2 position;
    };
    Finger* find_finger(int id);
    void push(InputEvent::Type type, int code, Vector2 position = {});

    std::vector<InputEvent> queue_;
    std::vector<int> held_keys_;
    std::vector<Finger> fingers_;
    unsigned held_buttons_ = 0;
    Vector2 mouse_{};
};

} // namespace tf
