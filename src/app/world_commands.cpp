#include "app/world_commands.hpp"

#include <cmath>

#include "app/script_runner.hpp"
#include "engine/core/format.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/event_system.hpp"

namespace tf::app {
namespace {

using Check = std::optional<std::string>;

bool numbers(const std::vector<std::string>& w, size_t from, size_t count) {
    if (w.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!parse_float(w[i])) return false;
    return true;
}

Vector2 point(const std::vector<std::string>& w, size_t at) {
    return {*parse_float(w[at]), *parse_float(w[at + 1])};
}

/// The pointer of this platform: the mouse on the desktop, finger 0 on Android.
struct Pointer {
    SyntheticInput& in = input().synthetic();
    bool touch = Engine::current().app().is_android();
    bool down(Vector2 p) {
        if (touch) return in.touch_begin(0, p);
        in.move_mouse(p);
        return in.mouse_button_down(0);
    }
    void move(Vector2 p) {
        if (touch)
            in.touch_move(0, p);
        else
            in.move_mouse(p);
    }
    bool up(Vector2 p) {
        if (touch) return in.touch_end(0, p);
        in.move_mouse(p);
        return in.mouse_button_up(0);
    }
};

Check check_op(const ScriptLine& l, const char* form) {
    if (l.rest.empty() || !parse_operation_ref(l.rest)) return std::string("expected: ") + form;
    return std::nullopt;
}

/// The control bound to the operation, ready to be pressed, or why not.
std::optional<std::string> find_clickable(const std::string& op, Component*& out) {
    EventSystem& es = event_system();
    Component* control = es.find_control_by_operation(op);
    if (!control) return "no control is bound to " + op;
    std::string why = es.explain_click_blocker(control);
    if (!why.empty()) return op + ": the control " + control->game_object().transform().path() + " is " + why;
    out = control;
    return std::nullopt;
}

/// The collider the aim is for: the object's own or one below it; with a part, the one whose
/// tag names it ("Anky_Head" for head).
Collider* aim_target(GameObject& go, const std::string& part) {
    std::vector<Collider*> all = go.get_components_in_children<Collider>();
    if (part.empty()) return all.empty() ? nullptr : all.front();
    for (Collider* c : all) {
        std::string tag = to_lower(c->game_object().tag());
        if (tag.find(part) != std::string::npos) return c;
    }
    return nullptr;
}

} // namespace

void add_world_commands(ScriptRunner& runner) {
    ScriptRunner* r = &runner;

    runner.add_command("tap", {[](const ScriptLine& l) -> Check {
                                   if (l.words.size() != 2 || !numbers(l.words, 0, 2))
                                       return "expected: tap X Y";
                                   return std::nullopt;
                               },
                               [r](const ScriptLine& l) -> Check {
                                   Pointer p;
                                   Vector2 at = point(l.words, 0);
                                   if (!p.down(at)) return "the pointer is already down";
                                   p.up(at);
                                   r->frame();
                                   r->frame();
                                   return std::nullopt;
                               }});

    runner.add_command(
        "drag", {[](const ScriptLine& l) -> Check {
                     if (l.words.size() != 5 || !numbers(l.words, 0, 5) || *parse_float(l.words[4]) < 0)
                         return "expected: drag X1 Y1 X2 Y2 SECONDS";
                     return std::nullopt;
                 },
                 [r](const ScriptLine& l) -> Check {
                     Pointer p;
                     Vector2 from = point(l.words, 0), to = point(l.words, 2);
                     double secs = *parse_double(l.words[4]);
                     if (!p.down(from)) return "the pointer is already down";
                     r->frame();
                     int steps = std::max(1, static_cast<int>(std::ceil(secs / r->dt() - 1e-6)));
                     for (int i = 1; i <= steps; ++i) {
                         float t = static_cast<float>(i) / static_cast<float>(steps);
                         p.move(from + (to - from) * t);
                         r->frame();
                     }
                     p.up(to);
                     r->frame();
                     return std::nullopt;
                 }});

    runner.add_command("key", {[](const ScriptLine& l) -> Check {
                                   if (l.words.empty() || l.words.size() > 2)
                                       return "expected: key NAME [down|up]";
                                   if (l.words.size() == 2 && l.words[1] != "down" && l.words[1] != "up")
                                       return "expected: key NAME [down|up]";
                                   return std::nullopt;
                               },
                               [r](const ScriptLine& l) -> Check {
                                   SyntheticInput& in = input().synthetic();
                                   const std::string& name = l.words[0];
                                   std::string edge = l.words.size() == 2 ? l.words[1] : "tap";
                                   bool ok = true;
                                   if (edge == "down")
                                       ok = in.press_key(name);
                                   else if (edge == "up")
                                       ok = in.release_key(name);
                                   else
                                       ok = in.tap_key(name);
                                   if (!ok) return "cannot " + edge + " key \"" + name + "\"";
                                   r->frame();
                                   if (edge == "tap") r->frame();
                                   return std::nullopt;
                               }});

    auto pointer_at_control = [r](const ScriptLine& l, bool press, bool release) -> Check {
        Component* control = nullptr;
        if (auto why = find_clickable(l.rest, control)) return why;
        Vector2 at = event_system().center_of(*control);
        Pointer p;
        if (press && !p.down(at)) return "the pointer is already down";
        if (release && !press) p.move(at);
        if (release && !p.up(at)) return "the pointer is not down";
        r->frame();
        if (press && release) r->frame();
        return std::nullopt;
    };
    runner.add_command("click",
                       {[](const ScriptLine& l) { return check_op(l, "click Class.Operation[(ARG)]"); },
                        [=](const ScriptLine& l) { return pointer_at_control(l, true, true); }});
    runner.add_command("press",
                       {[](const ScriptLine& l) { return check_op(l, "press Class.Operation[(ARG)]"); },
                        [=](const ScriptLine& l) { return pointer_at_control(l, true, false); }});
    runner.add_command("release",
                       {[](const ScriptLine& l) { return check_op(l, "release Class.Operation[(ARG)]"); },
                        [=](const ScriptLine& l) { return pointer_at_control(l, false, true); }});

    runner.add_command(
        "aim", {[](const ScriptLine& l) -> Check {
                    if (l.words.empty() || l.words.size() > 2 ||
                        (l.words.size() == 2 && l.words[1] != "head" && l.words[1] != "body"))
                        return "expected: aim PATH [head|body]";
                    return std::nullopt;
                },
                [](const ScriptLine& l) -> Check {
                    GameObject* go = object_by_path(l.words[0]);
                    if (!go) return "no object at " + l.words[0];
                    std::string part = l.words.size() == 2 ? l.words[1] : "";
                    Collider* target = aim_target(*go, part);
                    if (!target)
                        return l.words[0] + " has no " + (part.empty() ? "" : part + " ") + "collider";
                    Camera* cam = Camera::main();
                    if (!cam) return "there is no main camera";
                    Transform& ct = cam->transform();
                    Vector3 aim_point = target->transform().transform_point(target->center());
                    Vector3 dir = aim_point - ct.position();
                    if (dir.sqr_magnitude() < 1e-8f) return "the camera is inside the target";
                    ct.set_rotation(Quaternion::look_rotation(dir));
                    auto hit = Physics::raycast(ct.position(), ct.forward(), cam->far_clip_plane, all_layers);
                    if (!hit || hit->collider != target) {
                        std::string what = hit ? hit->transform->path() : std::string("nothing");
                        return "the centre ray meets " + what + ", not " + target->transform().path();
                    }
                    return std::nullopt;
                }});
}

} // namespace tf::app
