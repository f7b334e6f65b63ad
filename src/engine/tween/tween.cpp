/*
 * Turns the public tween calls into requests to TweenSystem::add. Each request carries an Op that
 * says what is driven, a kind and a method that decide which running tweens it competes with, and
 * its numbers packed into Vector4. The start values are read from the object later, when the tween
 * starts, so these calls leave the object alone; move_from and scale_from are the exceptions and
 * write the starting pose at once. Requests create the system if the engine has none, while the
 * stop, count and duration calls merely look it up and treat a missing system as having no tweens.
 */
#include "engine/tween/tween.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/tween/tween_system.hpp"

namespace tf {

// The bound 2 is the number of PingPong. A further loop mode has to raise it here and in the loop
// check of TweenSystem::add.
std::optional<LoopType> loop_type_from_int(int value) {
    if (value < 0 || value > 2) return std::nullopt;
    return static_cast<LoopType>(value);
}

namespace tween {
namespace {

using Op = TweenSystem::Op;
using Method = TweenSystem::Method;

TweenSystem& sys(GameObject& go) {
    return tween_system(go.engine());
}

// The unused w must be a fixed finite number, since add checks all four components and
// same_request compares them.
Vector4 v4(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}

void add(GameObject& go, Op op, TweenKind kind, Method method, Vector3 request, const TweenArgs& args) {
    sys(go).add(go, op, kind, method, v4(request), {}, args);
}

// Works on a copy because the caller's arguments are const. The given axes replace args.axes, so
// move_to_x drives x whatever the caller had set there.
TweenArgs with_axes(const TweenArgs& args, Axes axes) {
    TweenArgs a = args;
    a.axes = axes;
    return a;
}

// "From" requests: put the object at the given values now, then tween back to where it was.
Vector3 swap_position(GameObject& go, Vector3 from, const TweenArgs& args) {
    // Reads and writes in the same space, chosen by is_local. With the object at (1, 2, 3), from =
    // (5, 5, 5) and the x axis alone, it is put at (5, 2, 3) and (1, 2, 3) is returned as the
    // target.
    Transform& tr = go.transform();
    const Vector3 original = args.is_local ? tr.local_position() : tr.position();
    Vector3 start = original;
    for (int k = 0; k < 3; ++k)
        if (has_axis(args.axes, k)) start[k] = from[k];
    if (args.is_local)
        tr.set_local_position(start);
    else
        tr.set_position(start);
    return original;
}

} // namespace

void move_to(GameObject& go, Vector3 position, const TweenArgs& args) {
    add(go, Op::MoveTo, TweenKind::Move, Method::To, position, args);
}
// The zeros for y and z are fillers; the axis mask keeps them from reaching the object.
void move_to_x(GameObject& go, float x, const TweenArgs& args) {
    move_to(go, {x, 0, 0}, with_axes(args, Axes::X));
}
void move_to_y(GameObject& go, float y, const TweenArgs& args) {
    move_to(go, {0, y, 0}, with_axes(args, Axes::Y));
}
void move_to_z(GameObject& go, float z, const TweenArgs& args) {
    move_to(go, {0, 0, z}, with_axes(args, Axes::Z));
}
void move_from(GameObject& go, Vector3 position, const TweenArgs& args) {
    // Has to come before swap_position: by the time add rejects a non-finite value, the object
    // would already have been placed there.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        add(go, Op::MoveTo, TweenKind::Move, Method::To, position, args); // reported and dropped there
        return;
    }
    // The object is moved while the argument is evaluated, before the request is made. With a
    // delay it therefore waits at the given position.
    move_to(go, swap_position(go, position, args), args);
}
void move_by(GameObject& go, Vector3 amount, const TweenArgs& args) {
    add(go, Op::MoveSelf, TweenKind::Move, Method::By, amount, args);
}
void move_add(GameObject& go, Vector3 amount, const TweenArgs& args) {
    add(go, Op::MoveAdd, TweenKind::Move, Method::Add, amount, args);
}

void rotate_to(GameObject& go, Vector3 euler, const TweenArgs& args) {
    add(go, Op::RotateTo, TweenKind::Rotate, Method::To, euler, args);
}
// Shares its Op with rotate_add. Method::By makes the system multiply by 360 when the tween
// starts, so 0.25 turns become 90 degrees.
void rotate_by(GameObject& go, Vector3 turns, const TweenArgs& args) {
    add(go, Op::RotateSelf, TweenKind::Rotate, Method::By, turns, args);
}
void rotate_add(GameObject& go, Vector3 degrees, const TweenArgs& args) {
    add(go, Op::RotateSelf, TweenKind::Rotate, Method::Add, degrees, args);
}

void scale_to(GameObject& go, Vector3 scale, const TweenArgs& args) {
    add(go, Op::ScaleTo, TweenKind::Scale, Method::To, scale, args);
}
void scale_from(GameObject& go, Vector3 scale, const TweenArgs& args) {
    // The same order as in move_from: check first, then touch the object's scale.
    if (!std::isfinite(scale.x) || !std::isfinite(scale.y) || !std::isfinite(scale.z)) {
        add(go, Op::ScaleTo, TweenKind::Scale, Method::To, scale, args); // reported and dropped there
        return;
    }
    Transform& tr = go.transform();
    const Vector3 original = tr.local_scale();
    Vector3 start = original;
    for (int k = 0; k < 3; ++k)
        if (has_axis(args.axes, k)) start[k] = scale[k];
    tr.set_local_scale(start);
    scale_to(go, original, args);
}
// To, Add and By share one Op; the method tells the system how to work out the target from the
// scale found at the start.
void scale_add(GameObject& go, Vector3 amount, const TweenArgs& args) {
    add(go, Op::ScaleTo, TweenKind::Scale, Method::Add, amount, args);
}
void scale_by(GameObject& go, Vector3 factor, const TweenArgs& args) {
    add(go, Op::ScaleTo, TweenKind::Scale, Method::By, factor, args);
}

// Both ends are known now, so they go in as request and request_to; nothing is read from the
// object later.
void value_to(GameObject& go, float from, float to, const TweenArgs& args) {
    sys(go).add(go, Op::ValueFloat, TweenKind::Value, Method::Value, {from, 0, 0, 0}, {to, 0, 0, 0}, args);
}
// An empty on_value is accepted: the system tests the hook before calling it. An on_update
// operation in args is sent too, so both can receive the number.
void value_to(GameObject& go, float from, float to, std::function<void(float)> on_value,
              const TweenArgs& args) {
    TweenSystem::ValueHooks h;
    h.on_float = std::move(on_value);
    sys(go).add(go, Op::ValueFloat, TweenKind::Value, Method::Value, {from, 0, 0, 0}, {to, 0, 0, 0}, args,
                std::move(h));
}
void value_to(GameObject& go, Vector2 from, Vector2 to, std::function<void(Vector2)> on_value,
              const TweenArgs& args) {
    TweenSystem::ValueHooks h;
    h.on_vector2 = std::move(on_value);
    sys(go).add(go, Op::ValueVector2, TweenKind::Value, Method::Value, {from.x, from.y, 0, 0},
                {to.x, to.y, 0, 0}, args, std::move(h));
}
void value_to(GameObject& go, Vector3 from, Vector3 to, std::function<void(Vector3)> on_value,
              const TweenArgs& args) {
    TweenSystem::ValueHooks h;
    h.on_vector3 = std::move(on_value);
    sys(go).add(go, Op::ValueVector3, TweenKind::Value, Method::Value, v4(from), v4(to), args, std::move(h));
}
// Alpha travels in w, the one value type here that uses all four components.
void value_to(GameObject& go, Color from, Color to, std::function<void(Color)> on_value,
              const TweenArgs& args) {
    TweenSystem::ValueHooks h;
    h.on_color = std::move(on_value);
    sys(go).add(go, Op::ValueColor, TweenKind::Value, Method::Value, {from.r, from.g, from.b, from.a},
                {to.r, to.g, to.b, to.a}, args, std::move(h));
}

void shake_position(GameObject& go, Vector3 amount, const TweenArgs& args) {
    add(go, Op::ShakePosition, TweenKind::Shake, Method::Position, amount, args);
}
void punch_position(GameObject& go, Vector3 amount, const TweenArgs& args) {
    add(go, Op::PunchPosition, TweenKind::Punch, Method::Position, amount, args);
}
// Same kind as punch_position but another method, so the two do not replace each other on one
// object.
void punch_scale(GameObject& go, Vector3 amount, const TweenArgs& args) {
    add(go, Op::PunchScale, TweenKind::Punch, Method::Scale, amount, args);
}

void stop(GameObject& go) {
    // Looks the system up instead of going through sys, so that stopping does not create one.
    if (auto* s = go.engine().system<TweenSystem>()) s->stop(go);
}
void stop(GameObject& go, TweenKind kind) {
    if (auto* s = go.engine().system<TweenSystem>()) s->stop(go, kind);
}
// There is no object to lead to an engine, so the current one is used; without one nothing
// happens.
void stop_by_name(std::string_view name) {
    if (Engine* e = Engine::current_or_null())
        if (auto* s = e->system<TweenSystem>()) s->stop_by_name(name);
}
int count(GameObject& go) {
    auto* s = go.engine().system<TweenSystem>();
    return s ? s->count(go) : 0;
}
int count(GameObject& go, TweenKind kind) {
    auto* s = go.engine().system<TweenSystem>();
    return s ? s->count(go, kind) : 0;
}
std::optional<float> duration(GameObject& go) {
    auto* s = go.engine().system<TweenSystem>();
    return s ? s->duration(go) : std::nullopt;
}
bool set_duration(GameObject& go, float time) {
    auto* s = go.engine().system<TweenSystem>();
    return s && s->set_duration(go, time);
}

} // namespace tween
} // namespace tf
