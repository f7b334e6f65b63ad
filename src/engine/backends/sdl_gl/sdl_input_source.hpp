#pragma once
// SdlInputSource: the window's keyboard, mouse, wheel and touch events as engine input.
//
//   handle(event)      translates one SDL event and queues the result (the window pumps into it)
//   poll(frame)        hands the queued events to Input at the start of a frame
//   engine_key_name    the engine key name (keys.hpp) of an SDL key code, "" for keys it has none
//
// Positions: SDL counts window pixels from the top left; the engine from the bottom left, so a
// pointer at SDL (x, y) is at (x, height - 1 - y). Fingers arrive normalised 0..1 and become
// pixels of the window size. Each SDL finger gets the lowest free engine finger id (0, 1, ...)
// while it is down. Mouse events that SDL makes up from touches (SDL_TOUCH_MOUSEID) and touches
// made up from the mouse are dropped: the engine simulates the mouse from touches itself.
// Window size changes become Resize events. Key repeats are dropped (a held key stays held).
//
//   set_captured(on)   the window holds the pointer (relative mode): motion becomes MouseMotion
//                      (y up), the pointer is put at the window's centre and stays there, so
//                      presses land on the centre of the screen
//   gamepads           open_gamepads() starts SDL's game-controller subsystem; the first
//                      controller that arrives is used (the next one takes over when it leaves),
//                      its buttons and axes become Pad* events (sticks and triggers scaled to
//                      -1 .. 1 and 0 .. 1)

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/input_source.hpp"

union SDL_Event;

namespace tf {

/// The engine's name for an SDL key code (SDL_Keycode); "" when the engine has no such key.
std::string_view engine_key_name(std::int32_t sdl_keycode);

class SdlInputSource : public InputSource {
public:
    /// `width` x `height`: the window size in the coordinates of SDL's mouse events.
    SdlInputSource(int width, int height) : width_(width), height_(height) {}
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void set_captured(bool on);
    bool captured() const { return captured_; }
    /// False (with SDL's reason logged) when the subsystem cannot start; the game goes on without.
    bool open_gamepads();
    bool gamepad_connected() const { return pad_ != nullptr; }

    void handle(const SDL_Event& e);
    void poll(InputFrame& frame) override;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    Vector2 from_window(float x, float y) const;
    Vector2 from_normalized(float x, float y) const;
    /// The engine id of an SDL finger; `claim` gives a new one when it has none (else -1).
    int finger_id(std::int64_t device, std::int64_t finger, bool claim);
    void release_finger(int id);
    void push(InputEvent::Type type, int code, Vector2 position = {});

    struct Finger {
        std::int64_t device;
        std::int64_t finger;
        int id;
    };
    void open_first_gamepad();
    void close_gamepad();

    int width_;
    int height_;
    bool captured_ = false;
    bool gamepads_ = false;
    void* pad_ = nullptr; ///< SDL_GameController
    std::int32_t pad_id_ = -1;
    std::vector<Finger> fingers_;
    std::vector<InputEvent> queue_;
};

} // namespace tf
