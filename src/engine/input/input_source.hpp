#pragma once
// Where input comes from: a device front-end or a script hands the Input system a list of events
// once per frame.
//
//   InputEvent    one key, mouse, touch, gamepad or screen-size change; positions in pixels, origin bottom
//   left InputFrame    the events gathered for one frame, oldest first InputSource   poll(frame) appends what
//   arrived since the last poll (the window front-end
//                 translates its device events here; SyntheticInput is the scripted source)

#include <cstdint>
#include <vector>

#include "engine/core/vector.hpp"

namespace tf {

struct InputEvent {
    enum class Type : uint8_t {
        KeyDown,       ///< code: key code (keys.hpp), not a mouse key
        KeyUp,         ///< code: key code
        MouseMove,     ///< position: new pointer position
        MouseDown,     ///< code: button 0..6
        MouseUp,       ///< code: button 0..6
        Scroll,        ///< position: wheel delta (x sideways, y up/away from the user)
        TouchBegin,    ///< code: finger id (>= 0), position
        TouchMove,     ///< code: finger id, position
        TouchEnd,      ///< code: finger id, position where it lifted
        TouchCancel,   ///< code: finger id (the system took the touch away)
        Resize,        ///< position: new screen width and height in pixels
        MouseMotion,   ///< position: movement of a captured pointer (pixels, y up); it stays put
        PadButtonDown, ///< code: GamepadButton
        PadButtonUp,   ///< code: GamepadButton
        PadAxis,       ///< code: GamepadAxis, position.x: its value
        PadConnect,    ///< code: 1 a gamepad is there, 0 the last one went away
    };
    Type type = Type::MouseMove;
    int code = 0;
    Vector2 position{};
};

struct InputFrame {
    std::vector<InputEvent> events;
};

/// A supplier of input events.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events that arrived since the previous poll, oldest first.
    virtual void poll(InputFrame& frame) = 0;
};

} // namespace tf
