/*
 * Turns scripted calls into queued input events and hands the whole queue over at each poll. Key,
 * mouse-button and touch calls are checked against the held state, then update that state and
 * queue their event; a refused call changes neither. That state follows the order of the calls,
 * not the polls, so a key counts as held before its event has been delivered. Scroll, resize,
 * captured motion and gamepad calls keep no state and are queued unchecked.
 */
#include "engine/input/synthetic_input.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/keys.hpp"

namespace tf {
namespace {
constexpr const char* kWhere = "synthetic input";
}

// Appends, so events already in the frame stay ahead of these. Clearing the queue keeps them from
// being delivered twice, while held keys, buttons and fingers carry over, so a press polled now
// can be released after a later poll.
void SyntheticInput::poll(InputFrame& frame) {
    frame.events.insert(frame.events.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

void SyntheticInput::push(InputEvent::Type type, int code, Vector2 position) {
    queue_.push_back({type, code, position});
}

bool SyntheticInput::press_key(std::string_view name) {
    auto code = key_code(name);
    if (!code) {
        report_bad_data(kWhere, "unknown key \"" + std::string(name) + "\"");
        return false;
    }
    // A mouse name becomes a button event and is tracked in held_buttons_, not held_keys_: "mouse
    // 2" has code 101 and goes down as button 2.
    if (int b = mouse_button_of(*code); b >= 0) return mouse_button_down(b);
    // Refusing a second press keeps each code in held_keys_ at most once, so release_key needs to
    // erase only one entry.
    if (std::find(held_keys_.begin(), held_keys_.end(), *code) != held_keys_.end()) {
        report_bad_data(kWhere, "key \"" + std::string(name) + "\" is already held");
        return false;
    }
    held_keys_.push_back(*code);
    push(InputEvent::Type::KeyDown, *code);
    return true;
}

bool SyntheticInput::release_key(std::string_view name) {
    auto code = key_code(name);
    if (!code) {
        report_bad_data(kWhere, "unknown key \"" + std::string(name) + "\"");
        return false;
    }
    // Must branch the same way as press_key, or a button pressed by name could not be found again
    // here.
    if (int b = mouse_button_of(*code); b >= 0) return mouse_button_up(b);
    auto it = std::find(held_keys_.begin(), held_keys_.end(), *code);
    if (it == held_keys_.end()) {
        report_bad_data(kWhere, "key \"" + std::string(name) + "\" is not held");
        return false;
    }
    held_keys_.erase(it);
    push(InputEvent::Type::KeyUp, *code);
    return true;
}

// When the key is already held, press_key fails and the release is skipped, so the earlier hold
// stays in place.
bool SyntheticInput::tap_key(std::string_view name) {
    return press_key(name) && release_key(name);
}

// An unknown name is simply not held; unlike press_key and release_key, this query reports
// nothing.
bool SyntheticInput::key_held(std::string_view name) const {
    auto code = key_code(name);
    if (!code) return false;
    if (int b = mouse_button_of(*code); b >= 0) return (held_buttons_ >> b) & 1u;
    return std::find(held_keys_.begin(), held_keys_.end(), *code) != held_keys_.end();
}

void SyntheticInput::move_mouse(Vector2 position) {
    // Remembered because button events carry this position and their callers pass none.
    mouse_ = position;
    push(InputEvent::Type::MouseMove, 0, position);
}

bool SyntheticInput::mouse_button_down(int button) {
    // The range test has to come before the shift: shifting by a negative count, or by the width
    // of the type or more, is undefined.
    if (button < 0 || button >= mouse_button_count || ((held_buttons_ >> button) & 1u)) {
        report_bad_data(kWhere, "mouse button " + std::to_string(button) + " cannot go down");
        return false;
    }
    held_buttons_ |= 1u << button;
    push(InputEvent::Type::MouseDown, button, mouse_);
    return true;
}

bool SyntheticInput::mouse_button_up(int button) {
    if (button < 0 || button >= mouse_button_count || !((held_buttons_ >> button) & 1u)) {
        report_bad_data(kWhere, "mouse button " + std::to_string(button) + " is not held");
        return false;
    }
    // Clears just this button's bit: with buttons 0 and 2 held the mask is 5, and releasing 2
    // leaves 1.
    held_buttons_ &= ~(1u << button);
    push(InputEvent::Type::MouseUp, button, mouse_);
    return true;
}

// The move comes first so that both button events carry the new position. It is queued even when
// the button is then refused, for example because it is already held.
void SyntheticInput::click(Vector2 position, int button) {
    move_mouse(position);
    if (mouse_button_down(button)) mouse_button_up(button);
}

void SyntheticInput::scroll(Vector2 delta) {
    push(InputEvent::Type::Scroll, 0, delta);
}

// The pointer leads into fingers_, so it must not be used after a finger is added or erased. Null
// means the finger is not down.
SyntheticInput::Finger* SyntheticInput::find_finger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

bool SyntheticInput::finger_down(int finger_id) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger_id; });
}

bool SyntheticInput::touch_begin(int finger_id, Vector2 position) {
    if (finger_id < 0 || find_finger(finger_id)) {
        report_bad_data(kWhere, "finger " + std::to_string(finger_id) + " cannot begin a touch");
        return false;
    }
    fingers_.push_back({finger_id, position});
    push(InputEvent::Type::TouchBegin, finger_id, position);
    return true;
}

bool SyntheticInput::touch_move(int finger_id, Vector2 position) {
    Finger* f = find_finger(finger_id);
    if (!f) {
        report_bad_data(kWhere, "finger " + std::to_string(finger_id) + " is not down");
        return false;
    }
    // Kept up to date so that touch_end without a position, and touch_cancel, can report where the
    // finger last was.
    f->position = position;
    push(InputEvent::Type::TouchMove, finger_id, position);
    return true;
}

bool SyntheticInput::touch_end(int finger_id) {
    Finger* f = find_finger(finger_id);
    if (!f) {
        report_bad_data(kWhere, "finger " + std::to_string(finger_id) + " is not down");
        return false;
    }
    // The position is passed by value, so it outlives the erase in the other overload.
    return touch_end(finger_id, f->position);
}

bool SyntheticInput::touch_end(int finger_id, Vector2 position) {
    Finger* f = find_finger(finger_id);
    if (!f) {
        report_bad_data(kWhere, "finger " + std::to_string(finger_id) + " is not down");
        return false;
    }
    std::erase_if(fingers_, [&](const Finger& g) { return g.id == finger_id; });
    push(InputEvent::Type::TouchEnd, finger_id, position);
    return true;
}

bool SyntheticInput::touch_cancel(int finger_id) {
    Finger* f = find_finger(finger_id);
    if (!f) {
        report_bad_data(kWhere, "finger " + std::to_string(finger_id) + " is not down");
        return false;
    }
    // Copied before the erase, which leaves f pointing at a removed or shifted element.
    Vector2 at = f->position;
    std::erase_if(fingers_, [&](const Finger& g) { return g.id == finger_id; });
    push(InputEvent::Type::TouchCancel, finger_id, at);
    return true;
}

// If the finger is already down, touch_begin refuses and the running touch is not ended.
void SyntheticInput::tap(Vector2 position, int finger_id) {
    if (touch_begin(finger_id, position)) touch_end(finger_id, position);
}

void SyntheticInput::resize(int width, int height) {
    push(InputEvent::Type::Resize, 0, {static_cast<float>(width), static_cast<float>(height)});
}

void SyntheticInput::move_captured(Vector2 delta) {
    push(InputEvent::Type::MouseMotion, 0, delta);
}

void SyntheticInput::gamepad_connect(bool on) {
    push(InputEvent::Type::PadConnect, on ? 1 : 0);
}

// No held state is kept for the pad: two downs in a row queue two events, and an up needs no
// earlier down.
void SyntheticInput::gamepad_button_down(GamepadButton b) {
    push(InputEvent::Type::PadButtonDown, static_cast<int>(b));
}

void SyntheticInput::gamepad_button_up(GamepadButton b) {
    push(InputEvent::Type::PadButtonUp, static_cast<int>(b));
}

void SyntheticInput::gamepad_press(GamepadButton b) {
    gamepad_button_down(b);
    gamepad_button_up(b);
}

// The value travels in position.x and is not clamped here, so keeping to the axis range is up to
// the caller.
void SyntheticInput::gamepad_axis(GamepadAxis a, float value) {
    push(InputEvent::Type::PadAxis, static_cast<int>(a), {value, 0});
}

} // namespace tf
