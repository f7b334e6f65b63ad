/*
 * Turns device and scripted events into one input state per frame. In the Input phase the
 * one-frame flags are cleared, queued events are applied in order until one has to wait, and then
 * the game-facing mouse, primary pointer and axis values are worked out from the result. The
 * name-based queries read that finished state rather than the events, going through key codes or a
 * fixed axis table. Device state and game-facing mouse state are kept apart, so a touch can act as
 * button 0 without altering the device's record.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"

namespace tf {

// One named button or axis. Any one held code is enough to press its side; the pointer and wheel
// kinds leave both lists empty, so get_button on them is false.
struct Input::Axis {
    enum class Kind { Keys, MouseX, MouseY, Wheel };
    std::string name;
    Kind kind = Kind::Keys;
    std::vector<int> positive;
    std::vector<int> negative;
    // At 1000 units per second, a frame of 1 ms or longer covers the whole way between 0 and 1.
    float gravity = 1000;
    float sensitivity = 1000;
    bool snap = false;
};

namespace {

constexpr float kMouseSensitivity = 0.1f;
// Measured from the release of one tap to the start of the next touch, not from start to start.
constexpr float kTapSeconds = 0.3f;
constexpr float kTapDistance = 50.0f;

// Each name must be one that key_code knows, because its result is dereferenced without a test.
std::vector<int> codes(std::initializer_list<const char*> names) {
    std::vector<int> out;
    for (const char* n : names)
        out.push_back(*key_code(n));
    return out;
}

} // namespace

// Built on first use and shared by all Input objects. A row's position is also its index in
// axis_values_, so rows must not be added or moved at run time.
const std::vector<Input::Axis>& Input::axis_table() {
    static const std::vector<Axis> table = [] {
        std::vector<Axis> t;
        auto keys = [&](const char* name, std::vector<int> pos, std::vector<int> neg, float gravity,
                        float sensitivity, bool snap) {
            Axis a;
            a.name = name;
            a.positive = std::move(pos);
            a.negative = std::move(neg);
            a.gravity = gravity;
            a.sensitivity = sensitivity;
            a.snap = snap;
            t.push_back(std::move(a));
        };
        // Sensitivity and gravity in units per second; digital buttons move at once.
        keys("Horizontal", codes({"d", "right"}), codes({"a", "left"}), 3, 3, true);
        keys("Vertical", codes({"w", "up"}), codes({"s", "down"}), 3, 3, true);
        keys("Fire1", codes({"left ctrl", "mouse 0"}), {}, 1000, 1000, false);
        keys("Fire2", codes({"left alt", "mouse 1"}), {}, 1000, 1000, false);
        keys("Fire3", codes({"left shift", "mouse 2"}), {}, 1000, 1000, false);
        keys("Jump", codes({"space"}), {}, 1000, 1000, false);
        keys("Submit", codes({"return", "enter"}), {}, 1000, 1000, false);
        keys("Cancel", codes({"escape"}), {}, 1000, 1000, false);
        // These rows carry no key codes; finish_frame fills their values from pointer movement and
        // the wheel.
        for (auto [name, kind] :
             {std::pair{"Mouse X", Axis::Kind::MouseX}, std::pair{"Mouse Y", Axis::Kind::MouseY},
              std::pair{"Mouse ScrollWheel", Axis::Kind::Wheel}}) {
            Axis a;
            a.name = name;
            a.kind = kind;
            t.push_back(std::move(a));
        }
        return t;
    }();
    return table;
}

// The flag vectors have one slot per key code, so a code that passed the range check in apply
// indexes them directly.
Input::Input()
    : held_(static_cast<size_t>(key_count())), down_(static_cast<size_t>(key_count())),
      up_(static_cast<size_t>(key_count())), axis_values_(axis_table().size()) {}

Input::~Input() = default;

Input& input() {
    return input(Engine::current());
}

Input& input(Engine& engine) {
    return engine.service<Input>();
}

// ---- the frame ----------------------------------------------------------------------------------

void Input::run_phase(Phase phase, Engine& engine) {
    if (phase != Phase::Input) return;
    // Must come before any event is applied: apply takes a set down or up flag as a change from
    // this frame and would hold events back on a stale one.
    begin_frame();
    frame_.events.clear();
    if (device_) device_->poll(frame_);
    synthetic_.poll(frame_);
    // Events wait here until applied (a press and its release are spread over two frames); the
    // queue is a kept vector compacted in place, so a steady frame allocates nothing.
    pending_.insert(pending_.end(), frame_.events.begin(), frame_.events.end());
    // One time stamp serves all events applied in this frame; an event that waited gets the time
    // of the frame that finally takes it.
    const float now = engine.time().unscaled_time();
    size_t applied = 0;
    // Stops at the first refused event, so order is kept. For a press and release of one key
    // arriving together, the press is applied now and the release stays queued; the next frame
    // clears the down flag and takes the release.
    while (applied < pending_.size() && apply(pending_[applied], now))
        ++applied;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
    finish_frame(engine.time().unscaled_delta_time());
}

// Clears what lasts a single frame. Held flags, positions and smoothed axis values carry over.
void Input::begin_frame() {
    std::fill(down_.begin(), down_.end(), 0);
    std::fill(up_.begin(), up_.end(), 0);
    for (int b = 0; b < mouse_button_count; ++b)
        real_.down[b] = real_.up[b] = false;
    real_.delta = {};
    scroll_ = {};
    motion_ = {};
    for (int b = 0; b < gamepad_button_count; ++b)
        pad_.down[b] = pad_.up[b] = false;
    // Saved before events move the pointer, so finish_frame can subtract it to get this frame's
    // movement.
    previous_mouse_position_ = mouse_position_;
    // Ended touches stay visible for the frame they ended in and are removed here. Going backwards
    // keeps the remaining indices right while erasing, and both vectors lose the same entry
    // because they are matched by index.
    for (size_t i = touches_.size(); i-- > 0;) {
        TouchPhase p = touches_[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            touch_extra_.erase(touch_extra_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A surviving touch counts as still until a move event says otherwise.
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].delta_position = {};
    }
}

// The index returned is valid for touch_extra_ as well; -1 means the finger has no touch.
int Input::touch_index(int finger_id) const {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].finger_id == finger_id) return static_cast<int>(i);
    return -1;
}

// Applies one event; false when it would undo a change made earlier in this frame (it then waits,
// with everything after it, for the next frame).
bool Input::apply(const InputEvent& e, float now) {
    using T = InputEvent::Type;
    // Events that are ignored still return true, since false would leave them at the head of the
    // queue and block everything behind them.
    switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
        // Mouse buttons have key codes too, but their state comes from MouseDown and MouseUp, so
        // held_ never records them.
        if (e.code < 0 || e.code >= key_count() || mouse_button_of(e.code) >= 0) return true;
        auto c = static_cast<size_t>(e.code);
        if (e.type == T::KeyDown) {
            if (up_[c]) return false;
            // A repeated down for a key already held changes nothing, so down_ marks only the real
            // press.
            if (!held_[c]) held_[c] = down_[c] = 1;
        } else {
            if (down_[c]) return false;
            if (held_[c]) {
                held_[c] = 0;
                up_[c] = 1;
            }
        }
        return true;
    }
    case T::MouseMove:
        real_.present = true;
        // Steps add up: moves from x 10 to 14 and then 20 give a delta of 10.
        real_.delta = real_.delta + (e.position - real_.position);
        real_.position = e.position;
        mouse_position_ = e.position;
        return true;
    case T::MouseDown:
    case T::MouseUp: {
        int b = e.code;
        if (b < 0 || b >= mouse_button_count) return true;
        if (e.type == T::MouseDown) {
            if (real_.up[b]) return false;
            real_.present = true;
            if (!real_.held[b]) {
                real_.held[b] = real_.down[b] = true;
                // Only button 0 needs this, as the primary pointer follows no other button.
                if (b == 0) real_press_position_ = real_.position;
            }
        } else {
            if (real_.down[b]) return false;
            if (real_.held[b]) {
                real_.held[b] = false;
                real_.up[b] = true;
            }
        }
        return true;
    }
    case T::Scroll:
        scroll_ = scroll_ + e.position;
        return true;
    case T::MouseMotion:
        real_.present = true;
        real_.delta = real_.delta + e.position;
        // Kept separately because mouse_position_ does not change here; finish_frame adds it to
        // the position difference.
        motion_ = motion_ + e.position;
        return true;
    case T::PadButtonDown:
    case T::PadButtonUp: {
        const int b = e.code;
        if (b < 0 || b >= gamepad_button_count) return true;
        if (e.type == T::PadButtonDown) {
            if (pad_.up[b]) return false;
            if (!pad_.held[b]) pad_.held[b] = pad_.down[b] = true;
        } else {
            if (pad_.down[b]) return false;
            if (pad_.held[b]) {
                pad_.held[b] = false;
                pad_.up[b] = true;
            }
        }
        return true;
    }
    case T::PadAxis:
        // An infinite or NaN reading is dropped and the axis keeps its last value.
        if (e.code < 0 || e.code >= gamepad_axis_count || !std::isfinite(e.position.x)) return true;
        pad_.axes[e.code] = mathf::clamp(e.position.x, -1.0f, 1.0f);
        return true;
    case T::PadConnect:
        pad_.connected = e.code != 0;
        if (!pad_.connected) {
            // A controller pulled out mid-press lets go of everything it held.
            for (int b = 0; b < gamepad_button_count; ++b) {
                // Copies held before clearing it, so only buttons that were really pressed report
                // a release.
                pad_.up[b] = pad_.held[b];
                pad_.held[b] = false;
            }
            std::fill(std::begin(pad_.axes), std::end(pad_.axes), 0.0f);
        }
        return true;
    case T::TouchBegin: {
        // Negative ids are refused because -1 stands for the mouse in PrimaryPointer and for no
        // touch in get_touch.
        if (e.code < 0) return true;
        int i = touch_index(e.code);
        if (i >= 0) {
            TouchPhase p = touches_[static_cast<size_t>(i)].phase;
            // If this finger's earlier touch ended in this frame, the new one waits until
            // begin_frame has removed the old entry; otherwise two touches would share an id.
            return !(p == TouchPhase::Ended || p == TouchPhase::Canceled); // a repeat begin is dropped
        }
        if (std::find(ignored_fingers_.begin(), ignored_fingers_.end(), e.code) != ignored_fingers_.end())
            return true;
        bool others_down = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
            return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        // The extra finger is remembered so its later moves are swallowed too. It stays ignored
        // even after the first finger lifts, until it is lifted itself and lands again.
        if (!multi_touch_ && others_down) {
            ignored_fingers_.push_back(e.code);
            return true;
        }
        Touch t;
        t.finger_id = e.code;
        t.position = e.position;
        t.phase = TouchPhase::Began;
        // With a tap released at 1.0 s, a touch at 1.2 s within 50 px counts as tap 2, while one
        // at 1.4 s starts again at 1. The very early initial last_tap_time_ keeps the first touch
        // from counting as a repeat.
        bool repeat = now - last_tap_time_ <= kTapSeconds &&
                      Vector2::distance(e.position, last_tap_position_) <= kTapDistance;
        t.tap_count = repeat ? last_tap_count_ + 1 : 1;
        touches_.push_back(t);
        touch_extra_.push_back({e.position, now});
        return true;
    }
    case T::TouchMove:
    case T::TouchEnd:
    case T::TouchCancel: {
        auto ig = std::find(ignored_fingers_.begin(), ignored_fingers_.end(), e.code);
        if (ig != ignored_fingers_.end()) {
            // Lifting or cancelling frees the id, so the finger's next landing is judged afresh.
            if (e.type != T::TouchMove) ignored_fingers_.erase(ig);
            return true;
        }
        int i = touch_index(e.code);
        if (i < 0) return true;
        Touch& t = touches_[static_cast<size_t>(i)];
        TouchExtra& x = touch_extra_[static_cast<size_t>(i)];
        // Keeps Began visible for a full frame before a move or an end replaces it.
        if (t.phase == TouchPhase::Began) return false;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return true;
        // A cancel's position is not used. An end may carry a last movement, which is added to the
        // delta although the phase becomes Ended rather than Moved.
        if (e.type != T::TouchCancel && !(e.position == t.position)) {
            t.delta_position = t.delta_position + (e.position - t.position);
            t.position = e.position;
            t.delta_time = now - x.last_move_time;
            x.last_move_time = now;
            if (e.type == T::TouchMove) t.phase = TouchPhase::Moved;
        }
        if (e.type == T::TouchEnd) {
            t.phase = TouchPhase::Ended;
            // Only the start and lift points are compared. A touch lifted 80 px away is no tap and
            // leaves the previous tap's record as it was.
            if (Vector2::distance(t.position, x.start) <= kTapDistance) {
                last_tap_time_ = now;
                last_tap_position_ = t.position;
                last_tap_count_ = t.tap_count;
            }
        } else if (e.type == T::TouchCancel) {
            t.phase = TouchPhase::Canceled;
        }
        return true;
    }
    case T::Resize:
        set_screen_size(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
        return true;
    }
    return true;
}

// Runs after the events because everything here is derived from their combined result, and the key
// axes further down read the mouse buttons set first.
void Input::finish_frame(float dt) {
    // The mouse as the game sees it: the device, with the first touch standing in for button 0.
    for (int b = 0; b < mouse_button_count; ++b) {
        mouse_held_[b] = real_.held[b];
        mouse_down_[b] = real_.down[b];
        mouse_up_[b] = real_.up[b];
    }
    bool touch_began = false;
    if (simulate_mouse_ && !touches_.empty()) {
        const Touch& t = touches_.front();
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // Either source keeps button 0 held, so a finger lifting does not release a button the
        // real mouse still presses.
        mouse_held_[0] = mouse_held_[0] || !ended;
        mouse_down_[0] = mouse_down_[0] || t.phase == TouchPhase::Began;
        mouse_up_[0] = mouse_up_[0] || ended;
        // The touch wins over the device's position, and the pointer stays where the finger left
        // it until the mouse moves or another touch takes over.
        mouse_position_ = t.position;
        // With the pointer at (100, 100) and a finger landing at (500, 300), the delta is zero
        // instead of (400, 200); the next frame measures from the new place.
        touch_began = t.phase == TouchPhase::Began;
    }
    // A finger landing somewhere new is a jump, not a movement.
    mouse_delta_ = touch_began ? Vector2{} : mouse_position_ - previous_mouse_position_ + motion_;

    // Follows touches even when simulate_mouse_ is off.
    if (!touches_.empty()) {
        const Touch& t = touches_.front();
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        primary_ = {
            true, t.finger_id, t.position, touch_extra_.front().start, !ended, t.phase == TouchPhase::Began,
            ended};
    } else {
        // Reads the device state, not the simulated buttons, so this branch reports the real mouse
        // alone.
        primary_ = {false,         -1,         real_.position, real_press_position_, real_.held[0],
                    real_.down[0], real_.up[0]};
    }

    const auto& table = axis_table();
    for (size_t i = 0; i < table.size(); ++i) {
        const Axis& a = table[i];
        float& v = axis_values_[i];
        switch (a.kind) {
        case Axis::Kind::MouseX:
            // A movement of 30 pixels gives 3.0; these values are neither smoothed nor limited to
            // -1 .. 1.
            v = mouse_delta_.x * kMouseSensitivity;
            break;
        case Axis::Kind::MouseY:
            v = mouse_delta_.y * kMouseSensitivity;
            break;
        case Axis::Kind::Wheel:
            v = scroll_.y * kMouseSensitivity;
            break;
        // Each side adds at most 1, however many of its keys are held. Both sides together cancel
        // to a target of 0, so the value falls back by gravity.
        case Axis::Kind::Keys: {
            float target = 0;
            for (int c : a.positive)
                if (code_held(c)) {
                    target += 1;
                    break;
                }
            for (int c : a.negative)
                if (code_held(c)) {
                    target -= 1;
                    break;
                }
            if (target != 0) {
                // For "Horizontal" at 0.6 with the left side now pressed and a 0.02 s frame, the
                // value drops to 0 and then moves to -0.06; without the snap it would only reach
                // 0.54.
                if (a.snap && v * target < 0) v = 0;
                v = mathf::move_towards(v, target, a.sensitivity * dt);
            } else {
                v = mathf::move_towards(v, 0, a.gravity * dt);
            }
            break;
        }
        }
    }
}

// ---- queries ------------------------------------------------------------------------------------

int Input::code_for(std::string_view name) const {
    if (auto c = key_code(name)) return *c;
    // insert reports true only for a new name, which limits the message to once. axis_for uses the
    // same set.
    if (reported_names_.insert(std::string(name)).second)
        report_bad_data("input", "unknown key \"" + std::string(name) + "\"");
    return -1;
}

// Expects -1 or a code from the key table. Mouse codes are sent to the game-facing buttons, so
// "mouse 0" also sees a simulated touch.
bool Input::code_held(int code) const {
    if (code < 0) return false;
    if (int b = mouse_button_of(code); b >= 0) return mouse_held_[b];
    return held_[static_cast<size_t>(code)] != 0;
}
bool Input::code_down(int code) const {
    if (code < 0) return false;
    if (int b = mouse_button_of(code); b >= 0) return mouse_down_[b];
    return down_[static_cast<size_t>(code)] != 0;
}
bool Input::code_up(int code) const {
    if (code < 0) return false;
    if (int b = mouse_button_of(code); b >= 0) return mouse_up_[b];
    return up_[static_cast<size_t>(code)] != 0;
}

bool Input::get_key(std::string_view name) const {
    return code_held(code_for(name));
}
bool Input::get_key_down(std::string_view name) const {
    return code_down(code_for(name));
}
bool Input::get_key_up(std::string_view name) const {
    return code_up(code_for(name));
}

// Mouse buttons need their own test because held_ does not contain them. Gamepad buttons do not
// count.
bool Input::any_key() const {
    return std::any_of(held_.begin(), held_.end(), [](uint8_t h) { return h != 0; }) ||
           std::any_of(std::begin(mouse_held_), std::end(mouse_held_), [](bool h) { return h; });
}
bool Input::any_key_down() const {
    return std::any_of(down_.begin(), down_.end(), [](uint8_t h) { return h != 0; }) ||
           std::any_of(std::begin(mouse_down_), std::end(mouse_down_), [](bool h) { return h; });
}

// The pointer leads into the static table, so it stays valid and also gives the row's index by
// subtraction.
const Input::Axis* Input::axis_for(std::string_view name) const {
    for (const Axis& a : axis_table())
        if (a.name == name) return &a;
    if (reported_names_.insert(std::string(name)).second)
        report_bad_data("input", "unknown button or axis \"" + std::string(name) + "\"");
    return nullptr;
}

// Either side counts, so "Horizontal" is pressed by a as well as by d.
bool Input::get_button(std::string_view name) const {
    const Axis* a = axis_for(name);
    if (!a) return false;
    for (int c : a->positive)
        if (code_held(c)) return true;
    for (int c : a->negative)
        if (code_held(c)) return true;
    return false;
}
// True when any one of the codes goes down, even if another already holds the button: a click with
// left ctrl held still fires "Fire1".
bool Input::get_button_down(std::string_view name) const {
    const Axis* a = axis_for(name);
    if (!a) return false;
    for (int c : a->positive)
        if (code_down(c)) return true;
    for (int c : a->negative)
        if (code_down(c)) return true;
    return false;
}
// Likewise, letting go of one code reports a release while another is still held.
bool Input::get_button_up(std::string_view name) const {
    const Axis* a = axis_for(name);
    if (!a) return false;
    for (int c : a->positive)
        if (code_up(c)) return true;
    for (int c : a->negative)
        if (code_up(c)) return true;
    return false;
}

float Input::get_axis(std::string_view name) const {
    const Axis* a = axis_for(name);
    if (!a) return 0;
    return axis_values_[static_cast<size_t>(a - axis_table().data())];
}

float Input::get_axis_raw(std::string_view name) const {
    const Axis* a = axis_for(name);
    if (!a) return 0;
    // Pointer and wheel axes have no keys to read, so their stored value is returned.
    if (a->kind != Axis::Kind::Keys) return axis_values_[static_cast<size_t>(a - axis_table().data())];
    float v = 0;
    // Tests the held keys directly, so the result jumps between -1, 0 and 1 and ignores
    // reset_input_axes; both sides held give 0.
    if (std::any_of(a->positive.begin(), a->positive.end(), [&](int c) { return code_held(c); })) v += 1;
    if (std::any_of(a->negative.begin(), a->negative.end(), [&](int c) { return code_held(c); })) v -= 1;
    return v;
}

// Keys still held start building up again from 0 in the next Input phase.
void Input::reset_input_axes() {
    std::fill(axis_values_.begin(), axis_values_.end(), 0.0f);
}

// An unknown button number reads as released, without a report.
bool Input::get_mouse_button(int button) const {
    return button >= 0 && button < mouse_button_count && mouse_held_[button];
}
bool Input::get_mouse_button_down(int button) const {
    return button >= 0 && button < mouse_button_count && mouse_down_[button];
}
bool Input::get_mouse_button_up(int button) const {
    return button >= 0 && button < mouse_button_count && mouse_up_[button];
}

const Touch& Input::get_touch(int index) const {
    if (index >= 0 && index < touch_count()) return touches_[static_cast<size_t>(index)];
    report_bad_data("input", "touch " + std::to_string(index) + " asked for; " +
                                 std::to_string(touch_count()) + " touches are down");
    // Static so the returned reference outlives the call. Its Canceled phase makes callers treat
    // it as finished.
    static const Touch none{-1, {}, {}, 0, 0, TouchPhase::Canceled};
    return none;
}

// The pointer leads into touches_, so do not keep it past the frame: the next Input phase may
// erase or move entries.
const Touch* Input::find_touch(int finger_id) const {
    int i = touch_index(finger_id);
    return i < 0 ? nullptr : &touches_[static_cast<size_t>(i)];
}

void Input::set_screen_size(int width, int height) {
    // One bad side rejects the pair: 0 x 720 leaves both the old width and the old height in
    // place.
    if (width < 1 || height < 1) {
        report_bad_data("input", "screen size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    screen_w_ = width;
    screen_h_ = height;
}

bool Input::back_key_down() const {
    return get_key_down("escape") || pad_.button_down(GamepadButton::B);
}

} // namespace tf
