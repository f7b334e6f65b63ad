/*
 * Adds the `sdl` script command, which plays mouse, wheel, key and gamepad input into the game at
 * SDL level. A line is parsed and checked into an SdlStep before the run starts, and run_sdl later
 * carries it out. Mouse and key input becomes events pushed on SDL's queue, while gamepad input
 * sets the state of a virtual joystick. All steps share one Injector, so the pointer position and
 * the attached pad last from step to step, and a pad must be attached before its axes or buttons
 * are used. A step that succeeds ends by running a frame.
 */
#include "app/sdl_commands.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/controls.hpp"
#include "app/script_runner.hpp"
#include "app/window_front_end.hpp"
#include "engine/backends/sdl_gl/sdl_input_source.hpp"
#include "engine/backends/sdl_gl/sdl_window.hpp"
#include "engine/core/format.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/event_system.hpp"

namespace tf::app {
namespace {

// The position is the raw axis number sent to SDL, in SDL's own game controller order. Triggers
// must stay at 4 and 5: axis() scales those as triggers and attach() sets them to rest.
constexpr std::array<const char*, 6> kAxes = {"leftx",  "lefty",       "rightx",
                                              "righty", "lefttrigger", "righttrigger"};
// The position is the virtual joystick's button number, again in SDL's game controller order, so
// reordering names changes which button a script presses.
constexpr std::array<const char*, 15> kButtons = {"a",
                                                  "b",
                                                  "x",
                                                  "y",
                                                  "back",
                                                  "guide",
                                                  "start",
                                                  "leftstick",
                                                  "rightstick",
                                                  "leftshoulder",
                                                  "rightshoulder",
                                                  "dpup",
                                                  "dpdown",
                                                  "dpleft",
                                                  "dpright"};

// Compares text, since `word` is a std::string; "righty" in kAxes gives 3, an absent word -1.
int index_of(const auto& table, const std::string& word) {
    for (size_t i = 0; i < table.size(); ++i)
        if (word == table[i]) return static_cast<int>(i);
    return -1;
}

/// The SDL key code of an engine key name, 0 for none.
SDL_Keycode sdl_key(const std::string& name) {
    if (name == "enter") return SDLK_KP_ENTER;
    const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    // SDL's lookup ignores case and knows names the engine may spell differently, so a key counts
    // only when the engine's name for it is the very word given.
    return k != SDLK_UNKNOWN && engine_key_name(k) == name ? k : SDLK_UNKNOWN;
}

/// The window's event queue, the pointer's place and the virtual controller.
class Injector {
public:
    // `f` may be null when there is no window; ready() must be checked before anything that
    // reaches window().
    explicit Injector(WindowFrontEnd* f) : front_(f) {}
    ~Injector() { detach(); }
    // A copy would close and detach the same joystick a second time.
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;

    bool ready() const { return front_ != nullptr; }
    SdlWindow& window() { return front_->window(); }
    Uint32 window_id() { return SDL_GetWindowID(window().handle()); }

    // Positive dy moves up, while SDL's y grows downwards, hence the subtraction. The position
    // stops at the window's edge but xrel and yrel keep the full request: at y_ 0, dy 5 leaves y_
    // at 0 and still reports yrel -5. Fractions stay in x_ and y_, so small moves add up although
    // events carry whole pixels.
    void motion(float dx, float dy) {
        x_ = std::clamp(x_ + dx, 0.0f, float(window().width() - 1));
        y_ = std::clamp(y_ - dy, 0.0f, float(window().height() - 1));
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id();
        e.motion.x = int(std::lround(x_));
        e.motion.y = int(std::lround(y_));
        e.motion.xrel = int(std::lround(dx));
        e.motion.yrel = int(std::lround(-dy));
        SDL_PushEvent(&e);
    }
    void move_to(float x, float y) {
        // Engine y counts from the bottom row.
        const float to_y = float(window().height() - 1) - y;
        // motion() wants a change with up as positive, so the SDL difference is negated. In a
        // window 600 high, y 0 gives to_y 599; from y_ 0 that is dy -599, and y_ ends at 599.
        motion(x - x_, -(to_y - y_));
    }
    void button(Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id();
        e.button.button = b;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(std::lround(x_));
        e.button.y = int(std::lround(y_));
        SDL_PushEvent(&e);
    }
    // A fraction survives in preciseY alone: 0.4 notches gives y 0 and preciseY 0.4.
    void wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window_id();
        e.wheel.y = int(std::lround(notches));
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    // Pushing an event does not change SDL's keyboard state, so code polling SDL_GetKeyboardState
    // won't see this key held.
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window_id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
    }

    Outcome attach() {
        if (pad_) return "a virtual gamepad is attached already";
        // No hats: the d-pad is made of the last four buttons. The result is a device index, which
        // can shift as devices come and go.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, int(kAxes.size()),
                                                    int(kButtons.size()), 0);
        if (index < 0) return std::string("cannot attach a virtual gamepad: ") + SDL_GetError();
        pad_ = SDL_JoystickOpen(index);
        if (!pad_) {
            // Without this the device would stay attached with pad_ null, and detach() would never
            // remove it.
            SDL_JoystickDetachVirtual(index);
            return std::string("cannot open the virtual gamepad: ") + SDL_GetError();
        }
        // Released triggers: the bottom of the raw axis (its middle reads as half pulled).
        axis(4, 0);
        axis(5, 0);
        return std::nullopt;
    }
    void detach() {
        if (!pad_) return;
        // The instance id stays with the device, unlike its index, and must be read before the
        // handle is closed. The loop then finds the current index to detach.
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
        SDL_JoystickClose(pad_);
        pad_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    bool attached() const { return pad_ != nullptr; }
    // Out-of-range values are clamped. A trigger's 0 to 1 covers the whole raw range, -32768 to
    // 32767; a stick's -1 to 1 becomes -32767 to 32767, so 0.5 gives 16384.
    void axis(int a, float v) {
        const bool trigger = a >= 4;
        const double raw =
            trigger ? -32768.0 + std::clamp(v, 0.0f, 1.0f) * 65535.0 : std::clamp(v, -1.0f, 1.0f) * 32767.0;
        SDL_JoystickSetVirtualAxis(pad_, a, Sint16(std::lround(raw)));
    }
    void pad_button(int b, bool down) { SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0); }

private:
    WindowFrontEnd* front_;
    // Null means no pad is attached.
    SDL_Joystick* pad_ = nullptr;
    float x_ = 0, y_ = 0; ///< SDL window pixels, from the top left
};

enum class Edge { Down, Up, Tap };

struct SdlStep {
    enum class Kind {
        MouseMove,
        MouseTo,
        MouseToControl,
        Click,
        Button,
        Wheel,
        Key,
        Attach,
        Detach,
        Axis,
        PadButton
    } kind = Kind::MouseMove;
    float a = 0, b = 0;
    // An SDL mouse button, an SDL key code, or an index into kAxes or kButtons, depending on
    // `kind`.
    int code = 0;
    Edge edge = Edge::Tap;
    std::string op; ///< the control's operation, "Class.Op" or "Class.Op(ARG)"
};

Outcome run_sdl(ScriptRunner& r, Injector& in, const SdlStep& s) {
    if (!in.ready()) return "sdl needs the window (run without --headless)";
    using K = SdlStep::Kind;
    // Injector::detach() accepts a missing pad, but a script that detaches one it never attached
    // fails here.
    const bool needs_pad = s.kind == K::Axis || s.kind == K::PadButton || s.kind == K::Detach;
    if (needs_pad && !in.attached()) return "no virtual gamepad is attached (sdl pad attach)";
    // A tap runs a frame between press and release, so the two don't fall in the same frame; with
    // the closing frame it takes two.
    auto edges = [&](auto press) {
        if (s.edge != Edge::Up) press(true);
        if (s.edge == Edge::Tap) {
            r.frame();
            press(false);
        } else if (s.edge == Edge::Up) {
            press(false);
        }
    };
    switch (s.kind) {
    case K::MouseMove:
        in.motion(s.a, s.b);
        break;
    case K::MouseTo:
        in.move_to(s.a, s.b);
        break;
    case K::MouseToControl:
    case K::Click: {
        Component* control = nullptr;
        // The control is looked up when the step runs, so earlier steps can bring it up; a failure
        // returns before any event is pushed.
        if (auto why = find_clickable(s.op, control)) return why;
        const Vector2 at = event_system().center_of(*control);
        in.move_to(at.x, at.y);
        if (s.kind == K::Click) {
            // The pointer gets a frame over the control before the press, and the press one before
            // the release, so a click takes three frames in all.
            r.frame();
            in.button(SDL_BUTTON_LEFT, true);
            r.frame();
            in.button(SDL_BUTTON_LEFT, false);
        }
        break;
    }
    case K::Button:
        edges([&](bool down) { in.button(Uint8(s.code), down); });
        break;
    case K::Wheel:
        in.wheel(s.a);
        break;
    case K::Key:
        edges([&](bool down) { in.key(s.code, down); });
        break;
    case K::Attach:
        if (auto why = in.attach()) return why;
        break;
    case K::Detach:
        in.detach();
        break;
    case K::Axis:
        in.axis(s.code, s.a);
        break;
    case K::PadButton:
        edges([&](bool down) { in.pad_button(s.code, down); });
        break;
    }
    r.frame();
    return std::nullopt;
}

float number(const std::string& word, const char* form) {
    auto v = parse_float(word);
    // The limit of 100000 either way also keeps the later rounding to int in range.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 100000) malformed(form);
    return *v;
}

Edge edge_of(const std::string& word, const char* form, bool click_word) {
    if (word == "down") return Edge::Down;
    if (word == "up") return Edge::Up;
    if (word == (click_word ? "click" : "tap")) return Edge::Tap;
    malformed(form);
}

SdlStep parse(const ScriptLine& l) {
    static constexpr const char* kForm =
        "sdl mouse move DX DY | sdl mouse to X Y | sdl mouse to OP | sdl click OP | sdl button "
        "left|right|middle down|up|click | sdl wheel N "
        "| "
        "sdl key NAME down|up|tap | sdl pad attach|detach | sdl pad axis AXIS V | sdl pad button BUTTON "
        "down|up|tap";
    std::vector<std::string> w;
    // Lowercase copies serve for matching; l.words keeps the case that operation names need.
    for (const std::string& word : l.words)
        w.push_back(to_lower(word));
    using K = SdlStep::Kind;
    SdlStep s;
    s.kind = K::MouseMove;
    // Word count separates `mouse to OP` (three words) from `mouse to X Y` (four).
    if ((w.size() == 3 && w[0] == "mouse" && w[1] == "to") || (w.size() == 2 && w[0] == "click")) {
        s.kind = w[0] == "click" ? K::Click : K::MouseToControl;
        s.op = l.words.back();
        if (!parse_operation_ref(s.op))
            malformed("sdl mouse to Class.Operation[(ARG)] | sdl click Class.Operation[(ARG)]");
    } else if (w.size() == 4 && w[0] == "mouse" && (w[1] == "move" || w[1] == "to")) {
        s.kind = w[1] == "move" ? K::MouseMove : K::MouseTo;
        s.a = number(w[2], "sdl mouse move|to X Y");
        s.b = number(w[3], "sdl mouse move|to X Y");
    } else if (w.size() == 3 && w[0] == "button") {
        s.kind = K::Button;
        s.code = w[1] == "left"     ? SDL_BUTTON_LEFT
                 : w[1] == "right"  ? SDL_BUTTON_RIGHT
                 : w[1] == "middle" ? SDL_BUTTON_MIDDLE
                                    : 0;
        // SDL numbers mouse buttons from 1, so 0 is free to mean an unknown name.
        if (!s.code) malformed("sdl button left|right|middle down|up|click");
        s.edge = edge_of(w[2], "sdl button left|right|middle down|up|click", true);
    } else if (w.size() == 2 && w[0] == "wheel") {
        s.kind = K::Wheel;
        s.a = number(w[1], "sdl wheel N");
    } else if (w.size() >= 3 && w[0] == "key") {
        s.kind = K::Key;
        s.edge = edge_of(w.back(), "sdl key NAME down|up|tap", false);
        // Key names may hold spaces, so the name is cut from the raw text: "key left shift down"
        // loses "key", then the length of "down", leaving "left shift".
        std::string name = trim(to_lower(l.rest.substr(l.rest.find_first_of(" \t") + 1)));
        name = trim(name.substr(0, name.size() - w.back().size()));
        s.code = sdl_key(name);
        if (!s.code) throw Malformed("sdl key: the window has no key \"" + name + "\"");
    } else if (w.size() == 2 && w[0] == "pad" && (w[1] == "attach" || w[1] == "detach")) {
        s.kind = w[1] == "attach" ? K::Attach : K::Detach;
    } else if (w.size() == 4 && w[0] == "pad" && w[1] == "axis") {
        s.kind = K::Axis;
        s.code = index_of(kAxes, w[2]);
        if (s.code < 0)
            throw Malformed("sdl pad axis: axes are " +
                            join(std::vector<std::string>(kAxes.begin(), kAxes.end()), ", "));
        // A value such as 2 passes here and is clamped to 1 when the step runs.
        s.a = number(w[3], "sdl pad axis AXIS V");
    } else if (w.size() == 4 && w[0] == "pad" && w[1] == "button") {
        s.kind = K::PadButton;
        s.code = index_of(kButtons, w[2]);
        if (s.code < 0)
            throw Malformed("sdl pad button: buttons are " +
                            join(std::vector<std::string>(kButtons.begin(), kButtons.end()), ", "));
        s.edge = edge_of(w[3], "sdl pad button BUTTON down|up|tap", false);
    } else {
        malformed(kForm);
    }
    return s;
}

} // namespace

void add_sdl_commands(ScriptRunner& runner, WindowFrontEnd* front_end) {
    // Shared because std::function needs copyable closures and Injector can't be copied; the
    // parser and its steps all hold the same one. A null front_end still lets lines parse, and the
    // steps then fail when run.
    auto injector = std::make_shared<Injector>(front_end);
    ScriptRunner* r = &runner;
    runner.add_command("sdl", [r, injector](const ScriptLine& l) -> Step {
        // Parsing here, outside the returned step, lets Malformed stop the script before any step
        // runs.
        SdlStep s = parse(l);
        return [r, injector, s] { return run_sdl(*r, *injector, s); };
    });
}

} // namespace tf::app
