/*
 * Turns an operation name or a target collider into the input or camera turn a player would make.
 * A press goes from the name to its control, then to the control's centre, then to a pointer
 * event. Aiming turns the camera first and then casts a ray to check the result. Functions
 * returning an optional string give the reason for a failure; an empty optional means success.
 */
#include "app/controls.hpp"

#include "aiming/aiming_camera.hpp"
#include "engine/core/format.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/engine.hpp"
#include "engine/ui/event_system.hpp"

namespace tf::app {

Pointer::Pointer() : in_(input().synthetic()), touch_(Engine::current().app().is_android()) {}

// A touch carries its own position, but a mouse button event does not, so the mouse is moved
// first.
bool Pointer::down(Vector2 p) {
    if (touch_) return in_.touch_begin(0, p);
    in_.move_mouse(p);
    return in_.mouse_button_down(0);
}

void Pointer::move(Vector2 p) {
    if (touch_)
        in_.touch_move(0, p);
    else
        in_.move_mouse(p);
}

bool Pointer::up(Vector2 p) {
    if (touch_) return in_.touch_end(0, p);
    in_.move_mouse(p);
    return in_.mouse_button_up(0);
}

// Writes `out` only on success; on failure the caller's pointer keeps its old value.
std::optional<std::string> find_clickable(const std::string& op, Component*& out) {
    EventSystem& es = event_system();
    Component* control = es.find_control_by_operation(op);
    if (!control) return "no control is bound to " + op;
    std::string why = es.explain_click_blocker(control);
    if (!why.empty()) return op + ": the control " + control->game_object().transform().path() + " is " + why;
    out = control;
    return std::nullopt;
}

// Press and release may come in separate calls, so the control is looked up and checked again for
// the release. With both flags false this only checks that the control can be clicked.
std::optional<std::string> press_control(const std::string& op, bool press, bool release) {
    Component* control = nullptr;
    if (auto why = find_clickable(op, control)) return why;
    Vector2 at = event_system().center_of(*control);
    Pointer p;
    if (press && !p.down(at)) return "the pointer is already down";
    if (release && !press) p.move(at);
    if (release && !p.up(at)) return "the pointer is not down";
    return std::nullopt;
}

// Only the tag is lower-cased, so `part` must already be lower case: "head" matches a tag "Head".
// An empty part takes the first collider found.
Collider* aim_collider(GameObject& go, const std::string& part) {
    std::vector<Collider*> all = go.get_components_in_children<Collider>();
    if (part.empty()) return all.empty() ? nullptr : all.front();
    for (Collider* c : all) {
        std::string tag = to_lower(c->game_object().tag());
        if (tag.find(part) != std::string::npos) return c;
    }
    return nullptr;
}

std::optional<std::string> aim_main_camera_at(Collider& target) {
    Camera* cam = Camera::main();
    if (!cam) return "there is no main camera";
    Transform& ct = cam->transform();
    Vector3 aim_point = target.transform().transform_point(target.center());
    Vector3 dir = aim_point - ct.position();
    // Closer than 0.0001 units there is no usable direction to look along.
    if (dir.sqr_magnitude() < 1e-8f) return "the camera is inside the target";
    // An aiming camera keeps its own rotation state, so the aim goes through it or its next frame
    // would turn the view back.
    if (auto* aiming = cam->get_component<AimingCamera>())
        aiming->aim_at(aim_point);
    else
        ct.set_rotation(Quaternion::look_rotation(dir));
    // The ray follows the camera's rotation as it now stands, so something in front of the target
    // counts as a miss. The camera stays turned even then.
    auto hit = Physics::raycast(ct.position(), ct.forward(), cam->far_clip_plane, all_layers);
    if (!hit || hit->collider != &target) {
        std::string what = hit ? hit->transform->path() : std::string("nothing");
        return "the centre ray meets " + what + ", not " + target.transform().path();
    }
    return std::nullopt;
}

} // namespace tf::app
