/*
 * Turns script lines into steps that act on the game through a pointer, synthetic keys, UI
 * controls, the camera and the application. Each command has two halves: a parse function checks
 * the words and binds the arguments to a run function, and that function does the work when the
 * step is executed. A run function returns nullopt for success or a text saying why it failed.
 * Those that feed input then advance frames through the runner, so the game has seen the input
 * before the next step starts.
 */
#include "app/world_commands.hpp"

#include <cmath>

#include "app/controls.hpp"
#include "app/script_runner.hpp"
#include "engine/core/format.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"

namespace tf::app {
namespace {

// True when count words starting at from exist and each parses to a finite number; infinity and
// NaN fail. Words beyond that range are not looked at, so callers check the total themselves.
bool numbers(const std::vector<std::string>& w, size_t from, size_t count) {
    if (w.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i) {
        auto v = parse_float(w[i]);
        if (!v || !std::isfinite(*v)) return false;
    }
    return true;
}

// Reads the words at at and at + 1 without checking them, so a passing numbers call over both must
// come first.
Vector2 point(const std::vector<std::string>& w, size_t at) {
    return {*parse_float(w[at]), *parse_float(w[at + 1])};
}

// ---- steps ----------------------------------------------------------------------------------------

struct Tap {
    Vector2 at;
};
// Press and release are both queued before the first frame, unlike a drag, which runs a frame in
// between. A refused press returns before any release or frame.
Outcome run_tap(ScriptRunner& r, const Tap& s) {
    Pointer p;
    if (!p.down(s.at)) return "the pointer is already down";
    p.up(s.at);
    r.frame();
    r.frame();
    return std::nullopt;
}
Step parse_tap(ScriptRunner& r, const ScriptLine& l) {
    if (l.words.size() != 2 || !numbers(l.words, 0, 2)) malformed("tap X Y");
    return bind_step(r, Tap{point(l.words, 0)}, &run_tap);
}

struct Drag {
    Vector2 from, to;
    double seconds = 0;
};
/// Down, a move a frame across the time, up.
Outcome run_drag(ScriptRunner& r, const Drag& s) {
    Pointer p;
    if (!p.down(s.from)) return "the pointer is already down";
    // The press gets a frame of its own at the starting point before the first move.
    r.frame();
    // At least one step, so a drag of 0 seconds still reaches its end point and the division below
    // never has a zero divisor.
    const long long steps = std::max(1LL, r.frames_for(s.seconds));
    for (long long i = 1; i <= steps; ++i) {
        // With 4 steps from x 100 to x 300, t is 0.25, 0.5, 0.75 and 1, giving x 150, 200, 250 and
        // 300. Computing t from i each time avoids adding up rounding errors, and the last move
        // has t exactly 1.
        float t = static_cast<float>(static_cast<double>(i) / static_cast<double>(steps));
        p.move(s.from + (s.to - s.from) * t);
        r.frame();
    }
    p.up(s.to);
    r.frame();
    return std::nullopt;
}
Step parse_drag(ScriptRunner& r, const ScriptLine& l) {
    const char* form = "drag X1 Y1 X2 Y2 SECONDS";
    // Only the four coordinates are checked as plain numbers; the fifth word goes to
    // parse_seconds, which gets the form for its own message.
    if (l.words.size() != 5 || !numbers(l.words, 0, 4)) malformed(form);
    return bind_step(r, Drag{point(l.words, 0), point(l.words, 2), parse_seconds(l.words[4], form)},
                     &run_drag);
}

struct Key {
    enum class Edge { Tap, Down, Up };
    std::string name; ///< as the key table spells it
    Edge edge = Edge::Tap;
};
// A refused key fails the step before a frame runs. A single edge takes one frame and a tap takes
// two, the second for its release.
Outcome run_key(ScriptRunner& r, const Key& s) {
    SyntheticInput& in = input().synthetic();
    bool ok = s.edge == Key::Edge::Down ? in.press_key(s.name)
              : s.edge == Key::Edge::Up ? in.release_key(s.name)
                                        : in.tap_key(s.name);
    if (!ok) {
        const char* what = s.edge == Key::Edge::Down ? "down" : s.edge == Key::Edge::Up ? "up" : "tap";
        return std::string("cannot ") + what + " key \"" + s.name + "\"";
    }
    r.frame();
    if (s.edge == Key::Edge::Tap) r.frame();
    return std::nullopt;
}
/// Names are case-insensitive and may hold spaces ("left shift"); a last word "down" or "up" is the
/// edge unless the whole text names a key ("page up", "up").
Step parse_key(ScriptRunner& r, const ScriptLine& l) {
    const char* form = "key NAME [down|up]";
    if (l.words.empty()) malformed(form);
    // The whole text is lowered and tried as a key first; only if that fails is the last word
    // considered as an edge.
    std::string all = to_lower(l.rest);
    Key s;
    if (key_code(all)) {
        s.name = all;
    } else if (l.words.size() >= 2 &&
               (to_lower(l.words.back()) == "down" || to_lower(l.words.back()) == "up")) {
        s.edge = to_lower(l.words.back()) == "down" ? Key::Edge::Down : Key::Edge::Up;
        // Cuts the edge word off the end: "left shift down" has 15 characters, less 4 leaves "left
        // shift ", and trim drops the last space.
        s.name = trim(all.substr(0, all.size() - l.words.back().size()));
    } else {
        s.name = all;
    }
    // Checked while parsing, so a misspelt name is reported before any step for it exists. The
    // message lists the known keys, leaving out codes that have no name.
    if (!key_code(s.name)) {
        std::vector<std::string> names;
        for (int code = 0; code < key_count(); ++code)
            if (!key_name(code).empty()) names.emplace_back(key_name(code));
        throw Malformed("unknown key \"" + s.name + "\"; keys: " + join(names, ", "));
    }
    return bind_step(r, std::move(s), &run_key);
}

// Shared by three commands: click sets both flags, press and release set one each.
struct PointerAtControl {
    std::string op; ///< "Class.Operation" or "Class.Operation(ARG)"
    bool press = true;
    bool release = true;
};
Outcome run_pointer_at_control(ScriptRunner& r, const PointerAtControl& s) {
    // A filled result is the reason the control could not be used, and it becomes the step's
    // outcome without a frame being run.
    if (auto why = press_control(s.op, s.press, s.release)) return why;
    r.frame();
    if (s.press && s.release) r.frame();
    return std::nullopt;
}
Step parse_pointer_at_control(ScriptRunner& r, const ScriptLine& l, bool press, bool release) {
    // Only the form of the reference is checked here; the control itself is sought when the step
    // runs. The message starts with the command as typed, since three commands share this parser.
    if (l.rest.empty() || !parse_operation_ref(l.rest)) malformed(l.command + " Class.Operation[(ARG)]");
    return bind_step(r, PointerAtControl{l.rest, press, release}, &run_pointer_at_control);
}

struct Aim {
    std::string path;
    std::string part; ///< "head", "body" or empty for any collider
};
// Object and collider are looked up at run time, so the path may name something that earlier steps
// brought into being. No frame is run here. With part "head" a miss reads "PATH has no head
// collider"; with an empty part, "PATH has no collider".
Outcome run_aim(ScriptRunner&, const Aim& s) {
    GameObject* go = object_by_path(s.path);
    if (!go) return "no object at " + s.path;
    Collider* target = aim_collider(*go, s.part);
    if (!target) return s.path + " has no " + (s.part.empty() ? "" : s.part + " ") + "collider";
    return aim_main_camera_at(*target);
}
Step parse_aim(ScriptRunner& r, const ScriptLine& l) {
    if (l.words.empty() || l.words.size() > 2 ||
        (l.words.size() == 2 && l.words[1] != "head" && l.words[1] != "body"))
        malformed("aim PATH [head|body]");
    return bind_step(r, Aim{l.words[0], l.words.size() == 2 ? l.words[1] : ""}, &run_aim);
}

// type TEXT: into the focused input field. pause / resume: the application, as the platform does
// when the player leaves the game and comes back.
Step parse_type(ScriptRunner& r, const ScriptLine& l) {
    if (l.rest.empty()) malformed("type TEXT");
    // A lambda without captures converts to the plain function pointer declared here; the text
    // reaches it as the bound argument. The focused field is looked up when the step runs, so an
    // earlier step can give it the focus.
    Outcome (*run)(ScriptRunner&, const std::string&) = [](ScriptRunner& r,
                                                           const std::string& text) -> Outcome {
        InputField* field = InputField::focused();
        if (!field) return "no input field has the focus";
        field->type(text);
        r.frame();
        return std::nullopt;
    };
    return bind_step(r, unquote(l.rest), run);
}
Step parse_pause(ScriptRunner& r, const ScriptLine& l, bool paused) {
    if (!l.words.empty()) malformed(paused ? "pause" : "resume");
    // One function serves both commands, with the bound flag telling them apart. The frame after
    // the change runs even when the application has just been paused.
    Outcome (*run)(ScriptRunner&, const bool&) = [](ScriptRunner& r, const bool& p) -> Outcome {
        Engine::current().app().set_paused(p);
        r.frame();
        return std::nullopt;
    };
    return bind_step(r, paused, run);
}

} // namespace

// The handlers keep a pointer to the runner they are added to, so it must stay at the same address
// for as long as they can be called.
void add_world_commands(ScriptRunner& runner) {
    ScriptRunner* r = &runner;
    runner.add_command("tap", [r](const ScriptLine& l) { return parse_tap(*r, l); });
    runner.add_command("drag", [r](const ScriptLine& l) { return parse_drag(*r, l); });
    runner.add_command("key", [r](const ScriptLine& l) { return parse_key(*r, l); });
    runner.add_command("click",
                       [r](const ScriptLine& l) { return parse_pointer_at_control(*r, l, true, true); });
    runner.add_command("press",
                       [r](const ScriptLine& l) { return parse_pointer_at_control(*r, l, true, false); });
    runner.add_command("release",
                       [r](const ScriptLine& l) { return parse_pointer_at_control(*r, l, false, true); });
    runner.add_command("aim", [r](const ScriptLine& l) { return parse_aim(*r, l); });
    runner.add_command("type", [r](const ScriptLine& l) { return parse_type(*r, l); });
    runner.add_command("pause", [r](const ScriptLine& l) { return parse_pause(*r, l, true); });
    runner.add_command("resume", [r](const ScriptLine& l) { return parse_pause(*r, l, false); });
}

} // namespace tf::app
