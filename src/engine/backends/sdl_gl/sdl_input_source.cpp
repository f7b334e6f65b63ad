/*
 * Translates SDL events into engine input events and queues them until the next frame collects
 * them. handle() receives events one at a time, drops those the engine has no use for, converts
 * positions with the last known window size, and appends the rest through push(); poll() then
 * empties the queue into the frame. Capture state, the fingers now down and the one open gamepad
 * are remembered between events, because they decide how later events are read. Gamepad events
 * have an effect once open_gamepads() has succeeded.
 */
#include "engine/backends/sdl_gl/sdl_input_source.hpp"

#include <algorithm>
#include <unordered_map>

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/keys.hpp"

namespace tf {
namespace {

// The table is built on the first call and then shared. Its views point at string literals, so
// names handed out stay valid for the whole run.
const std::unordered_map<SDL_Keycode, std::string_view>& key_table() {
    static const std::unordered_map<SDL_Keycode, std::string_view> table = [] {
        std::unordered_map<SDL_Keycode, std::string_view> t;
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        // Counting up from SDLK_a works because SDL's letter codes are the consecutive ASCII
        // values; the digits below rely on the same.
        for (int i = 0; i < 26; ++i)
            t[SDLK_a + i] = letters[i];
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i)
            t[SDLK_0 + i] = digits[i];
        // The brackets keep keypad keys apart from the digit row: keypad 5 is "[5]", the other is
        // "5".
        static const char* keypad[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]"};
        t[SDLK_KP_0] = keypad[0];
        for (int i = 1; i < 10; ++i) // SDL numbers the keypad 1..9, then 0
            t[SDLK_KP_1 + i - 1] = keypad[i];
        static const char* fkeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                      "f7", "f8", "f9", "f10", "f11", "f12"};
        for (int i = 0; i < 12; ++i)
            t[SDLK_F1 + i] = fkeys[i];
        // Several codes may share one name: SDLK_AC_BACK, Android's back button, acts as escape.
        const std::pair<SDL_Keycode, std::string_view> named[] = {
            {SDLK_SPACE, "space"},
            {SDLK_RETURN, "return"},
            {SDLK_ESCAPE, "escape"},
            {SDLK_AC_BACK, "escape"},
            {SDLK_BACKSPACE, "backspace"},
            {SDLK_TAB, "tab"},
            {SDLK_DELETE, "delete"},
            {SDLK_INSERT, "insert"},
            {SDLK_HOME, "home"},
            {SDLK_END, "end"},
            {SDLK_PAGEUP, "page up"},
            {SDLK_PAGEDOWN, "page down"},
            {SDLK_UP, "up"},
            {SDLK_DOWN, "down"},
            {SDLK_LEFT, "left"},
            {SDLK_RIGHT, "right"},
            {SDLK_LSHIFT, "left shift"},
            {SDLK_RSHIFT, "right shift"},
            {SDLK_LCTRL, "left ctrl"},
            {SDLK_RCTRL, "right ctrl"},
            {SDLK_LALT, "left alt"},
            {SDLK_RALT, "right alt"},
            {SDLK_LGUI, "left cmd"},
            {SDLK_RGUI, "right cmd"},
            {SDLK_CAPSLOCK, "caps lock"},
            {SDLK_KP_PLUS, "[+]"},
            {SDLK_KP_MINUS, "[-]"},
            {SDLK_KP_MULTIPLY, "[*]"},
            {SDLK_KP_DIVIDE, "[/]"},
            {SDLK_KP_PERIOD, "[.]"},
            {SDLK_KP_ENTER, "enter"},
            {SDLK_MINUS, "-"},
            {SDLK_EQUALS, "="},
            {SDLK_LEFTBRACKET, "["},
            {SDLK_RIGHTBRACKET, "]"},
            {SDLK_SEMICOLON, ";"},
            {SDLK_QUOTE, "'"},
            {SDLK_COMMA, ","},
            {SDLK_PERIOD, "."},
            {SDLK_SLASH, "/"},
            {SDLK_BACKSLASH, "\\"},
            {SDLK_BACKQUOTE, "`"},
        };
        for (const auto& [code, name] : named)
            t[code] = name;
        return t;
    }();
    return table;
}

/// SDL's button numbers (1 left, 2 middle, 3 right, 4.. extra) as the engine's (0 left, 1 right,
/// 2 middle, 3.. extra); -1 for buttons past the engine's last.
int engine_button(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default: {
        // Extra buttons move down by one: SDL's 4 becomes 3, and 5 becomes 4, as long as the
        // result is below mouse_button_count.
        int b = int(sdl_button) - 1;
        return b < mouse_button_count ? b : -1;
    }
    }
}

} // namespace

std::string_view engine_key_name(std::int32_t sdl_keycode) {
    const auto& t = key_table();
    auto it = t.find(sdl_keycode);
    return it == t.end() ? std::string_view() : it->second;
}

// With a height of 720, SDL's top row 0 becomes 719 and its bottom row 719 becomes 0.
Vector2 SdlInputSource::from_window(float x, float y) const {
    return {x, static_cast<float>(height_ - 1) - y};
}

// In a 1280 x 720 window (0.5, 0.25) becomes (640, 540). The corner (1, 0) would give (1280, 720),
// one past the last pixel, and is held at (1279, 719).
Vector2 SdlInputSource::from_normalized(float x, float y) const {
    float px = std::clamp(x, 0.0f, 1.0f) * static_cast<float>(width_);
    float py = (1 - std::clamp(y, 0.0f, 1.0f)) * static_cast<float>(height_);
    // Keep the far edges on the screen (a rectangle covering it contains them).
    return {std::min(px, static_cast<float>(width_ - 1)), std::min(py, static_cast<float>(height_ - 1))};
}

// A finger is recognised by device and finger number together, and one already listed keeps its id
// even when claim is set. With ids 0 and 2 in use, a new finger gets 1.
int SdlInputSource::finger_id(std::int64_t device, std::int64_t finger, bool claim) {
    for (const Finger& f : fingers_)
        if (f.device == device && f.finger == finger) return f.id;
    if (!claim) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({device, finger, id});
    return id;
}

void SdlInputSource::release_finger(int id) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
}

void SdlInputSource::push(InputEvent::Type type, int code, Vector2 position) {
    queue_.push_back({type, code, position});
}

// Event types without a case are ignored, so the caller can pass on whatever SDL delivers without
// filtering it first.
void SdlInputSource::handle(const SDL_Event& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return;
        // The name comes from the key's meaning in the current keyboard layout (sym), not from its
        // physical place.
        std::string_view name = engine_key_name(e.key.keysym.sym);
        if (name.empty()) return;
        // A name that key_code() does not know yields no code, and the key is dropped.
        if (auto code = key_code(name)) push(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, *code);
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        if (captured_) {
            // SDL's y grows downwards, so it is negated: a relative move of (3, -2) is queued as
            // (3, 2). Reports without movement are skipped.
            if (e.motion.xrel != 0 || e.motion.yrel != 0)
                push(T::MouseMotion, 0, {float(e.motion.xrel), -float(e.motion.yrel)});
            return;
        }
        push(T::MouseMove, 0, from_window(float(e.motion.x), float(e.motion.y)));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        int b = engine_button(e.button.button);
        // This comes before the move below, so an unsupported button does not shift the pointer
        // either.
        if (b < 0) return;
        // The press happens where the button is, even if no motion event came first; a held
        // pointer stays at the centre.
        if (!captured_) push(T::MouseMove, 0, from_window(float(e.button.x), float(e.button.y)));
        push(e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp, b);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // A flipped direction means SDL reports the wheel with opposite signs (natural scrolling);
        // multiplying by -1 turns the values back.
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        push(T::Scroll, 0, {e.wheel.preciseX * sign, e.wheel.preciseY * sign});
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        Vector2 at = from_normalized(e.tfinger.x, e.tfinger.y);
        // Just a finger going down may claim an id; a move or a lift from an unknown finger gets
        // -1.
        int id = finger_id(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return; // a finger that went down before the window saw it
        if (e.type == SDL_FINGERDOWN)
            push(T::TouchBegin, id, at);
        else if (e.type == SDL_FINGERMOTION)
            push(T::TouchMove, id, at);
        else {
            push(T::TouchEnd, id, at);
            // The id is free again from here, so the next finger down may be given the same
            // number.
            release_finger(id);
        }
        return;
    }
    case SDL_WINDOWEVENT:
        // Sizes of zero are ignored, so the position conversions keep working with the last real
        // size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0) {
            width_ = e.window.data1;
            height_ = e.window.data2;
            // A Resize event carries the new width and height in its position.
            push(T::Resize, 0, {float(width_), float(height_)});
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Fingers on a window that lost focus will not be reported up.
            for (const Finger& f : fingers_)
                push(T::TouchCancel, f.id);
            fingers_.clear();
        }
        return;
    case SDL_CONTROLLERDEVICEADDED:
        // In this event SDL's which is a device index, not the instance id kept in pad_id_, so the
        // devices are scanned afresh instead. A pad already in use is kept.
        if (!pad_) open_first_gamepad();
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && e.cdevice.which == pad_id_) {
            // Closing comes first because open_first_gamepad() stops at once while pad_ is set.
            // The queue then shows the loss (0) before the connection (1) of a pad that takes
            // over.
            close_gamepad();
            push(T::PadConnect, 0);
            open_first_gamepad();
        }
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Input from pads other than the open one is dropped, as are buttons numbered beyond the
        // engine's range.
        if (!pad_ || e.cbutton.which != pad_id_ || e.cbutton.button >= gamepad_button_count) return;
        push(e.type == SDL_CONTROLLERBUTTONDOWN ? T::PadButtonDown : T::PadButtonUp, e.cbutton.button);
        return;
    case SDL_CONTROLLERAXISMOTION: {
        if (!pad_ || e.caxis.which != pad_id_ || e.caxis.axis >= gamepad_axis_count) return;
        const bool trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                             e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // SDL's axis range is -32768 to 32767, so the lowest value divides to slightly below -1
        // and the clamp brings it back. A trigger at 16384 gives about 0.5.
        float v = float(e.caxis.value) / 32767.0f;
        v = trigger ? std::clamp(v, 0.0f, 1.0f) : std::clamp(v, -1.0f, 1.0f);
        push(T::PadAxis, e.caxis.axis, {v, 0});
        return;
    }
    default:
        return;
    }
}

// The controller must be closed before its subsystem goes. The flag pairs this quit with the one
// successful start in open_gamepads().
SdlInputSource::~SdlInputSource() {
    close_gamepad();
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::set_captured(bool on) {
    if (on == captured_) return;
    captured_ = on;
    // The pointer is parked at the centre: 1280 x 720 gives (640, 359), because y is flipped.
    // Releasing queues nothing, so the position stays there until the next mouse event.
    if (on) push(InputEvent::Type::MouseMove, 0, from_window(float(width_) / 2, float(height_) / 2));
}

bool SdlInputSource::open_gamepads() {
    if (gamepads_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_info("input: no gamepads ({})", SDL_GetError());
        return false;
    }
    // Must be set before the scan, which returns immediately without it. It also lets repeated
    // calls succeed without starting the subsystem twice.
    gamepads_ = true;
    open_first_gamepad();
    return true;
}

// Takes the first device that SDL has a controller mapping for and that opens; one that fails to
// open is passed over for the next.
void SdlInputSource::open_first_gamepad() {
    if (!gamepads_) return;
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            pad_ = c;
            // Later events name the pad by instance id, which stays the same while device indices
            // shift as pads come and go.
            pad_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            log_info("input: gamepad \"{}\"", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            push(InputEvent::Type::PadConnect, 1);
        }
    }
}

// Queues no event itself; the removal case in handle() reports the loss, while the destructor has
// nobody left to tell.
void SdlInputSource::close_gamepad() {
    if (!pad_) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
    pad_ = nullptr;
    pad_id_ = -1;
}

// Events are added behind those already in the frame, in order of arrival, and the queue is
// cleared so that none is delivered twice.
void SdlInputSource::poll(InputFrame& frame) {
    frame.events.insert(frame.events.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

} // namespace tf
