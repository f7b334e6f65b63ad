#pragma once
// Input: keys, mouse, touches, virtual buttons and axes, and the screen size, one state per frame.
//
//   input()          the running engine's Input (the engine's first service); input(engine) for a given one
//   keys             get_key / get_key_down / get_key_up by name (keys.hpp), any_key, any_key_down
//   buttons, axes    get_button(_down/_up), get_axis (smoothed), get_axis_raw (-1, 0, 1) by name:
//                      "Horizontal"  a/d, left/right     "Vertical"  s/w, down/up
//                                    (sensitivity 3/s toward the pressed side, gravity 3/s back to 0,
//                                    snap: reversing starts from 0; driven by unscaled time)
//                      "Fire1" left ctrl, mouse 0   "Fire2" left alt, mouse 1   "Fire3" left shift,
//                      mouse 2   "Jump" space   "Submit" return, enter   "Cancel" escape
//                      "Mouse X" / "Mouse Y"  pointer movement this frame in pixels x 0.1
//                      "Mouse ScrollWheel"    wheel y this frame x 0.1
//   mouse            mouse_position (pixels, origin bottom left, z = 0), get_mouse_button(_down/_up)
//                    for 0 left, 1 right, 2 middle; mouse_scroll_delta
//   touches          touch_count, get_touch(i), touches() in the order the fingers went down;
//                    multi_touch_enabled (when off only the first finger is seen),
//                    simulate_mouse_with_touches (default on: the first touch drives the mouse
//                    position and button 0), touch_supported (set by the front-end)
//   captured mouse   pointer_motion(): movement reported while the window holds the pointer
//                    (relative mode); it counts into "Mouse X" / "Mouse Y" and the device delta
//                    but leaves mouse_position where it is
//   gamepad          gamepad(): the first controller's buttons (down / up for one frame, like keys)
//                    and axes (gamepad.hpp); all released and 0 while none is connected
//   back key         back_key_down(): Esc (the system's back key arrives as Esc) or the gamepad's B
//                    went down this frame; every "back" in the game reads this one test
//   primary pointer  primary_pointer(): the first touch if any, else the mouse with button 0
//   screen           screen_width / screen_height (default 1280 x 720), set_screen_size
//   sources          synthetic() (scripts and tests; always there), set_device_source (the window
//                    front-end); both are polled at the start of every frame
//
// Down and up flags hold for exactly one frame. A press and its release that arrive in the same
// frame are spread over two frames (the rest of that frame's events wait with the release), so
// nothing is missed; likewise a touch that begins and moves or ends in one frame.
// Unknown key, button or axis names are bad data (reported once per name) and read as released / 0.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/vector.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/input_source.hpp"
#include "engine/input/keys.hpp"
#include "engine/input/synthetic_input.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    /// Pixels, origin bottom left.
    Vector2 position{};
    /// Movement since the previous frame; zero in the frame it began.
    Vector2 delta_position{};
    /// Seconds (unscaled) since the touch last moved.
    float delta_time = 0;
    /// 1 for a single tap; 2, 3, ... for quick taps at the same place (within 0.3 s and 50 px of the
    /// previous tap's release; a tap is a touch lifted within 50 px of where it went down).
    int tap_count = 1;
    TouchPhase phase = TouchPhase::Began;
};

/// The mouse as a device, without touches standing in for it.
struct MouseState {
    bool present = false; ///< a mouse event has arrived since the start
    Vector2 position{};
    Vector2 delta{};
    bool held[mouse_button_count] = {};
    bool down[mouse_button_count] = {};
    bool up[mouse_button_count] = {};
};

/// The one pointer that simple controls follow: the first touch, or else the mouse with button 0.
struct PrimaryPointer {
    bool is_touch = false;
    int finger_id = -1; ///< -1 for the mouse
    Vector2 position{};
    Vector2 press_position{}; ///< where it last went down
    bool held = false;
    bool down = false; ///< went down this frame
    bool up = false;   ///< was released (or its touch canceled) this frame
};

class Input : public EngineSystem {
public:
    Input();
    ~Input() override;

    void run_phase(Phase phase, Engine& engine) override;

    // Keys
    bool get_key(std::string_view name) const;
    bool get_key_down(std::string_view name) const;
    bool get_key_up(std::string_view name) const;
    /// Any key or mouse button held / gone down this frame.
    bool any_key() const;
    bool any_key_down() const;

    // Virtual buttons and axes
    bool get_button(std::string_view name) const;
    bool get_button_down(std::string_view name) const;
    bool get_button_up(std::string_view name) const;
    float get_axis(std::string_view name) const;
    float get_axis_raw(std::string_view name) const;
    /// Sets every smoothed axis back to 0.
    void reset_input_axes();

    // Mouse (button 0 includes the first touch while simulate_mouse_with_touches is on)
    Vector3 mouse_position() const { return {mouse_position_.x, mouse_position_.y, 0}; }
    bool get_mouse_button(int button) const;
    bool get_mouse_button_down(int button) const;
    bool get_mouse_button_up(int button) const;
    Vector2 mouse_scroll_delta() const { return scroll_; }
    /// The mouse device alone (the event system routes touches separately).
    const MouseState& device_mouse() const { return real_; }
    /// Movement of the captured pointer this frame (pixels, y up); zero when it is not captured.
    Vector2 pointer_motion() const { return motion_; }

    // Gamepad
    const GamepadState& gamepad() const { return pad_; }
    /// Esc or the gamepad's B went down this frame.
    bool back_key_down() const;

    // Touches
    int touch_count() const { return static_cast<int>(touches_.size()); }
    /// Touch i (0 .. touch_count() - 1); out of range is bad data and gives an ended dummy touch.
    const Touch& get_touch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    /// The touch of a finger, or nullptr.
    const Touch* find_touch(int finger_id) const;
    bool multi_touch_enabled() const { return multi_touch_; }
    void set_multi_touch_enabled(bool on) { multi_touch_ = on; }
    bool simulate_mouse_with_touches() const { return simulate_mouse_; }
    void set_simulate_mouse_with_touches(bool on) { simulate_mouse_ = on; }
    bool touch_supported() const { return touch_supported_; }
    void set_touch_supported(bool on) { touch_supported_ = on; }

    const PrimaryPointer& primary_pointer() const { return primary_; }

    // Screen
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }
    /// Sizes below 1 pixel are bad data and are ignored.
    void set_screen_size(int width, int height);

    // Sources
    /// The scripted source; its events are taken after the device's each frame.
    SyntheticInput& synthetic() { return synthetic_; }
    /// The window front-end's source (nullptr for none).
    void set_device_source(std::unique_ptr<InputSource> source) { device_ = std::move(source); }

private:
    struct Axis;
    static const std::vector<Axis>& axis_table();
    struct TouchExtra {
        Vector2 start;
        float last_move_time = 0;
    };
    void begin_frame();
    bool apply(const InputEvent& e, float now);
    void finish_frame(float dt);
    int code_for(std::string_view name) const;
    const Axis* axis_for(std::string_view name) const;
    bool code_held(int code) const;
    bool code_down(int code) const;
    bool code_up(int code) const;
    int touch_index(int finger_id) const;

    std::unique_ptr<InputSource> device_;
    SyntheticInput synthetic_;
    InputFrame frame_;
    std::vector<InputEvent> pending_;

    std::vector<uint8_t> held_, down_, up_;
    MouseState real_;
    Vector2 real_press_position_{};
    Vector2 mouse_position_{};
    Vector2 previous_mouse_position_{};
    Vector2 mouse_delta_{};
    bool mouse_held_[mouse_button_count] = {};
    bool mouse_down_[mouse_button_count] = {};
    bool mouse_up_[mouse_button_count] = {};
    Vector2 scroll_{};
    Vector2 motion_{};
    GamepadState pad_;

    std::vector<Touch> touches_;
    std::vector<TouchExtra> touch_extra_;
    std::vector<int> ignored_fingers_;
    float last_tap_time_ = -1e9f;
    Vector2 last_tap_position_{};
    int last_tap_count_ = 0;

    std::vector<float> axis_values_;
    PrimaryPointer primary_;

    bool multi_touch_ = true;
    bool simulate_mouse_ = true;
    bool touch_supported_ = false;
    int screen_w_ = 1280;
    int screen_h_ = 720;

    mutable std::unordered_set<std::string> reported_names_;
};

/// The running engine's Input.
Input& input();
Input& input(Engine& engine);

} // namespace tf
